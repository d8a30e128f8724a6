// Table, and the cells reached from it.

#include <algorithm>
#include <vector>

#include <com/sun/star/table/XCell.hpp>

#include "model/ModelObject.h"
#include "model/Objects.h"
#include "office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

struct CellName {
  rtl::OUString name;
  std::int32_t row;
  std::size_t letters;    // columns past Z take more letters
  std::int64_t column;    // A..Z, then a..z, as the office names them
};

// "B3" → row 3 in column B. Names of cells split inside a cell ("B3.1.2") are not Word's cells.
std::optional<CellName> parseCellName(const rtl::OUString& name) {
  const auto text = toU16(name);
  std::size_t i = 0;
  std::int64_t column = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    int digit;
    if (c >= u'A' && c <= u'Z') digit = c - u'A';
    else if (c >= u'a' && c <= u'z') digit = 26 + (c - u'a');
    else break;
    column = column * 52 + digit;
  }
  if (i == 0 || i == text.size()) return std::nullopt;
  std::int32_t row = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < u'0' || text[j] > u'9' || row > 100'000'000) return std::nullopt;
    row = row * 10 + (text[j] - u'0');
  }
  return CellName{name, row, i, column};
}

// Word numbers the cells of each row from 1, left to right, however many cells the row has
// after merging or splitting; the office names them the same way within the row.
Reference<css::text::XText> cellAt(const Reference<css::text::XTextTable>& table, std::int32_t row,
                                   std::int32_t column) {
  std::vector<CellName> cells;
  for (const auto& name : table->getCellNames()) {
    if (auto cell = parseCellName(name); cell && cell->row == row) cells.push_back(*cell);
  }
  std::sort(cells.begin(), cells.end(), [](const CellName& a, const CellName& b) {
    return std::tie(a.letters, a.column) < std::tie(b.letters, b.column);
  });
  if (column < 1 || column > static_cast<std::int32_t>(cells.size())) {
    throw serverError(u"表格中没有第 " + toU16(std::to_string(row)) + u" 行第 " + toU16(std::to_string(column)) +
                          u" 列的单元格",
                      wordstatus::kNoSuchMember);
  }
  return Reference<css::text::XText>(table->getCellByName(cells[static_cast<std::size_t>(column - 1)].name),
                                     css::uno::UNO_QUERY_THROW);
}

class Table : public ModelObject {
 public:
  Table(std::shared_ptr<WordSession> session, Reference<css::text::XTextTable> table)
      : session_(std::move(session)), table_(std::move(table)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    if (member == u"cell") {
      if (request != Request::Call) unknownKind();
      const ArgumentReader reader(args, {u"Row", u"Column"});
      const std::int32_t row = reader.int32(0);
      const std::int32_t column = reader.int32(1);
      return makeCell(session_, session_->call([&] { return cellAt(table_, row, column); }));
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
  Reference<css::text::XTextTable> table_;
};

class Cell : public ModelObject {
 public:
  Cell(std::shared_ptr<WordSession> session, Reference<css::text::XText> cell)
      : session_(std::move(session)), cell_(std::move(cell)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments&) override {
    if (member == u"range") {
      if (request == Request::Put) unknownKind();
      return makeRange(session_, Reference<css::text::XTextRange>(cell_, css::uno::UNO_QUERY));
    }
    notFound();
  }

 private:
  std::shared_ptr<WordSession> session_;
  Reference<css::text::XText> cell_;
};

}  // namespace

Variant makeTable(std::shared_ptr<WordSession> session, Reference<css::text::XTextTable> table) {
  return Variant(std::make_shared<Table>(std::move(session), std::move(table)));
}

Variant makeCell(std::shared_ptr<WordSession> session, Reference<css::text::XText> cell) {
  return Variant(std::make_shared<Cell>(std::move(session), std::move(cell)));
}

}  // namespace wordserver
