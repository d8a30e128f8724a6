#pragma once
// The recording Word answering for the template's first table: its cells in Word's order, each
// with its numbers, text, page and box, as Tables(1).Range.Cells hands them out.

#include <algorithm>
#include <string>
#include <vector>

#include "batch/PagePreview.h"
#include "tests/support/FakeWordServer.h"

namespace fake {

struct FakeCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::u16string text;  // as Word reads it, end-of-cell mark included
  std::int32_t page = 1;
  batch::PageBox box = {};
};

inline const std::string kFirstTableCells = "Doc.Tables.Item.Range.Cells";

inline void answerFirstTable(FakeWordServer& word, const std::vector<FakeCell>& cells) {
  const std::string path = kFirstTableCells;
  word.answer("Doc.Tables.Count", Variant(1));
  word.answer(path + ".Count", Variant(static_cast<std::int32_t>(cells.size())));
  // The cell of the latest Item call: its index is the number of Item calls logged since the
  // cells were last counted, as every reading of the table starts.
  const auto current = [&word, cells, path]() -> const FakeCell& {
    const auto& log = word.log();
    const auto counted = std::find(log.rbegin(), log.rend(), "get " + path + ".Count");
    const auto items = std::count_if(log.rbegin(), counted, [&](const std::string& line) {
      return line.rfind("call " + path + ".Item(", 0) == 0;
    });
    return cells.at(static_cast<std::size_t>(items - 1));
  };
  word.answer(path + ".Item.RowIndex", [current](const Request&) { return Variant(current().row); });
  word.answer(path + ".Item.ColumnIndex", [current](const Request&) { return Variant(current().column); });
  word.answer(path + ".Item.Range.Text", [current](const Request&) { return Variant(current().text); });
  word.answer(path + ".Item.Width", [current](const Request&) { return Variant(current().box.width); });
  word.answer(path + ".Item.Height", [current](const Request&) { return Variant(current().box.height); });
  word.answer(path + ".Item.Range.Information", [current](const Request& request) {
    const FakeCell& cell = current();
    switch (request.positional.at(0).asInt32()) {
      case 3: return Variant(cell.page);
      case 5: return Variant(cell.box.left);
      case 6: return Variant(cell.box.top);
      default: throw wordSays(u"参数错误");
    }
  });
}

}  // namespace fake
