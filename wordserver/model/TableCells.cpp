#include "wordserver/model/TableCells.h"

#include <limits>
#include <string>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XTableRows.hpp>

#include "wordauto/automation/AutomationError.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using automation::AutomationError;
using css::text::XText;
using css::text::XTextTable;
using css::uno::Reference;
namespace status = automation::status;

namespace {

// The office's name for a column: A..Z, then a..z, then two letters and so on.
std::u16string columnName(std::int32_t index) {
  std::u16string name;
  for (;;) {
    const std::int32_t digit = index % 52;
    name.insert(name.begin(), static_cast<char16_t>(digit < 26 ? u'A' + digit : u'a' + digit - 26));
    index = index / 52 - 1;
    if (index < 0) return name;
  }
}

}  // namespace

OfficeCell officeCellOf(const Reference<XText>& text) {
  rtl::OUString name;
  Reference<css::beans::XPropertySet>(text, css::uno::UNO_QUERY_THROW)->getPropertyValue("CellName") >>= name;
  OfficeCell cell{-1, 0};
  sal_Int32 at = 0;
  for (; at < name.getLength(); ++at) {
    const sal_Unicode c = name[at];
    std::int32_t digit = 0;
    if (c >= 'A' && c <= 'Z') {
      digit = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      digit = c - 'a' + 26;
    } else {
      break;
    }
    cell.index = (cell.index + 1) * 52 + digit;
  }
  cell.row = name.copy(at).toInt32();
  return cell;
}

Reference<XText> officeCell(const Reference<XTextTable>& table, std::int32_t index, std::int32_t row) {
  return Reference<XText>(table->getCellByName(toOU(columnName(index) + toU16(std::to_string(row)))),
                          css::uno::UNO_QUERY);
}

namespace {

std::u16string number(std::int32_t value) { return toU16(std::to_string(value)); }


[[noreturn]] void noSuchCell(std::int32_t row, std::int32_t column) {
  throw AutomationError::serverException(u"表格中没有第 " + number(row) + u" 行第 " + number(column) + u" 列的单元格",
                                         status::word::kNoSuchMember);
}

[[noreturn]] void undetermined(const std::u16string& what) {
  throw AutomationError::serverException(u"无法确定表格中" + what + u"：办公软件读入的表格与文档中的不一致",
                                         status::word::kNoSuchMember);
}

std::u16string whichCell(std::int32_t row, std::int32_t column) {
  return u"第 " + number(row) + u" 行第 " + number(column) + u" 列是哪一个单元格";
}

// Where Word's cells of a row lie among the office's: Word's column c is the office's cell at
// index first + c - 1, for c up to count (the covered parts of vertical merges among them).
struct RowCells {
  std::int32_t first = 0;
  std::int32_t count = 0;
};

bool hasUnevenRows(const NumberedTable& table) { return table.layout && table.layout->hasUnevenRows(); }

bool sameRowCount(const Reference<XTextTable>& table, const docx::TableLayout& layout) {
  return static_cast<std::size_t>(table->getRows()->getCount()) == layout.rows.size();
}

// The office's cells of the row, counted from the left, at most limit + 1.
std::int32_t officeCellCount(const Reference<XTextTable>& table, std::int32_t row, std::int32_t limit) {
  std::int32_t count = 0;
  while (count <= limit && officeCell(table, count, row).is()) ++count;
  return count;
}

// In a table whose rows start or end short of its grid, the office has cells of its own at the
// ends of those rows; the .docx tells how many. None when the office's row does not match.
std::optional<RowCells> unevenRow(const Reference<XTextTable>& table, const docx::RowLayout& cells, std::int32_t row) {
  const std::int32_t withFillers = cells.gridBefore + cells.cells + cells.gridAfter;
  const std::int32_t count = officeCellCount(table, row, withFillers);
  if (count == withFillers) return RowCells{cells.gridBefore, cells.cells};
  if (count == cells.cells) return RowCells{0, cells.cells};  // the import added none to this row
  return std::nullopt;
}

// The covered part of a vertical merge is still a cell to the office, one that the page does
// not show; in Word the merged cell belongs to its first row alone.
Reference<XText> shownCell(const Reference<XTextTable>& table, std::int32_t index, std::int32_t row) {
  const auto cell = officeCell(table, index, row);
  if (!cell.is()) return cell;
  sal_Int32 rowSpan = 1;
  Reference<css::beans::XPropertySet>(cell, css::uno::UNO_QUERY_THROW)->getPropertyValue("RowSpan") >>= rowSpan;
  return rowSpan < 1 ? Reference<XText>() : cell;
}

}  // namespace

// Word numbers the cells of each row from 1, left to right, however many cells the row has after
// merging or splitting; the office names the cells of a row the same way ("A3", "B3", ...), but
// for the cells it adds to rows of uneven width.
Reference<XText> cellAt(const NumberedTable& numbered, std::int32_t row, std::int32_t column) {
  const auto& table = numbered.table;
  if (row < 1 || column < 1) noSuchCell(row, column);
  std::int32_t index = column - 1;
  if (hasUnevenRows(numbered)) {
    const auto& rows = numbered.layout->rows;
    if (!sameRowCount(table, *numbered.layout)) undetermined(whichCell(row, column));
    if (row > static_cast<std::int32_t>(rows.size())) noSuchCell(row, column);
    const docx::RowLayout& layout = rows[static_cast<std::size_t>(row - 1)];
    if (column > layout.cells) noSuchCell(row, column);
    const auto cells = unevenRow(table, layout, row);
    if (!cells) undetermined(whichCell(row, column));
    index = cells->first + column - 1;
  }
  const auto cell = shownCell(table, index, row);
  if (!cell.is()) noSuchCell(row, column);
  return cell;
}

std::vector<WordCell> cellsOf(const NumberedTable& numbered) {
  const auto& table = numbered.table;
  const bool uneven = hasUnevenRows(numbered);
  if (uneven && !sameRowCount(table, *numbered.layout)) undetermined(u"有哪些单元格");
  const std::int32_t rows = table->getRows()->getCount();
  std::vector<WordCell> cells;
  for (std::int32_t row = 1; row <= rows; ++row) {
    RowCells inRow;
    if (uneven) {
      const auto found = unevenRow(table, numbered.layout->rows[static_cast<std::size_t>(row - 1)], row);
      if (!found) undetermined(u"第 " + number(row) + u" 行有哪些单元格");
      inRow = *found;
    } else {
      inRow.count = officeCellCount(table, row, std::numeric_limits<std::int32_t>::max() - 1);
    }
    for (std::int32_t column = 1; column <= inRow.count; ++column) {
      auto text = shownCell(table, inRow.first + column - 1, row);
      if (text.is()) cells.push_back({row, column, std::move(text)});
    }
  }
  return cells;
}

}  // namespace wordserver
