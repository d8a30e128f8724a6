#include "batch/CellList.h"

#include <algorithm>
#include <map>

#include "base/Utf.h"
#include "batch/TemplateSession.h"

namespace batch {

namespace {

std::u16string number(std::int32_t value) { return base::fromUtf8(std::to_string(value)); }

// A cell's text on one line: its paragraphs and line breaks shown as "↵".
std::u16string shown(const std::u16string& text) {
  if (text.empty()) return u"（空）";
  std::u16string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    if (c == u'\r' || c == u'\n' || c == u'\v') {
      line += u'↵';
    } else if (c == u'\t') {
      line += u' ';
    } else if (c >= u' ') {  // other control characters, a nested table's cell marks among them
      line += c;
    }
  }
  return line;
}

}  // namespace

RunError noTableFailure() { return RunError(u"模板中没有表格：要填写的单元格须在模板的第一个表格里"); }

std::vector<ListedCell> readFirstTableCells(const TqozWord& word) {
  std::optional<std::vector<ListedCell>> cells = word::firstTableCells(word);
  if (!cells) throw noTableFailure();
  return std::move(*cells);
}

std::u16string cellListText(const std::vector<ListedCell>& cells) {
  std::map<std::int32_t, std::map<std::int32_t, const ListedCell*>> rows;
  for (const ListedCell& cell : cells) rows[cell.row][cell.column] = &cell;
  std::u16string text;
  for (const auto& [row, columns] : rows) {
    text += u"第 " + number(row) + u" 行：";
    const std::int32_t last = columns.rbegin()->first;
    for (std::int32_t column = 1; column <= last; ++column) {
      if (column > 1) text += u" | ";
      const auto found = columns.find(column);
      text += u"[" + number(column) + u"] " +
              (found == columns.end() ? std::u16string(u"（被上方合并的单元格占用）") : shown(found->second->text));
    }
    text += u"\n";
  }
  return text;
}

CellListOutcome listTemplateCells(RunHost& host, std::chrono::milliseconds slowCallNotice) {
  CellListOutcome outcome;
  const SessionEnd end = lookAtTemplate(host, slowCallNotice, u"状态：正在读取表格", [&](TqozWord& word) {
    std::optional<std::vector<ListedCell>> cells = word::firstTableCells(word);
    outcome.placeholders = listPlaceholders(word);
    if (!cells && outcome.placeholders.found.empty() && outcome.placeholders.unclosed.empty()) {
      throw RunError(u"模板中既没有表格，也没有 {{1}} 或 {{姓名}} 这样的占位符：要填写的单元格须在模板的第一个表格里，"
                     u"或在模板中要填写的地方写上占位符");
    }
    outcome.hasTable = cells.has_value();
    if (cells) outcome.cells = std::move(*cells);
  });
  outcome.stopped = end.stopped;
  outcome.wordLeftAsIs = end.wordLeftAsIs;
  return outcome;
}

}  // namespace batch
