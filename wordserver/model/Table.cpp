// Table, and the cells reached from it.

#include <array>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XTableRows.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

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

std::u16string number(std::int32_t value) { return toU16(std::to_string(value)); }

Reference<css::text::XText> cellNamed(const Reference<css::text::XTextTable>& table, std::int32_t index,
                                      std::int32_t row) {
  return Reference<css::text::XText>(table->getCellByName(toOU(columnName(index) + number(row))), css::uno::UNO_QUERY);
}

[[noreturn]] void noSuchCell(std::int32_t row, std::int32_t column) {
  throw AutomationError::serverException(u"表格中没有第 " + number(row) + u" 行第 " + number(column) + u" 列的单元格",
                                         status::word::kNoSuchMember);
}

// In a table whose rows start or end short of its grid, the office has cells of its own at the
// ends of those rows; the .docx tells how many. Returns the office's index of Word's cell.
std::int32_t officeIndex(const Reference<css::text::XTextTable>& table, const docx::TableLayout& layout,
                         std::int32_t row, std::int32_t column) {
  const auto undetermined = [&] {
    throw AutomationError::serverException(u"无法确定表格中第 " + number(row) + u" 行第 " + number(column) +
                                               u" 列是哪一个单元格：办公软件读入的表格与文档中的不一致",
                                           status::word::kNoSuchMember);
  };
  if (static_cast<std::size_t>(table->getRows()->getCount()) != layout.rows.size()) undetermined();
  if (row > static_cast<std::int32_t>(layout.rows.size())) noSuchCell(row, column);
  const docx::RowLayout& cells = layout.rows[static_cast<std::size_t>(row - 1)];
  if (column > cells.cells) noSuchCell(row, column);
  const std::int32_t withFillers = cells.gridBefore + cells.cells + cells.gridAfter;
  std::int32_t count = 0;
  while (count <= withFillers && cellNamed(table, count, row).is()) ++count;
  if (count == withFillers) return cells.gridBefore + column - 1;
  if (count == cells.cells) return column - 1;  // the import added none to this row
  undetermined();
  return -1;
}

// Word numbers the cells of each row from 1, left to right, however many cells the row has after
// merging or splitting; the office names the cells of a row the same way ("A3", "B3", ...), but
// for the cells it adds to rows of uneven width.
Reference<css::text::XText> cellAt(const Reference<css::text::XTextTable>& table,
                                   const std::optional<docx::TableLayout>& layout, std::int32_t row,
                                   std::int32_t column) {
  if (row < 1 || column < 1) noSuchCell(row, column);
  const std::int32_t index = layout && layout->hasUnevenRows() ? officeIndex(table, *layout, row, column) : column - 1;
  const auto cell = cellNamed(table, index, row);
  if (!cell.is()) noSuchCell(row, column);
  // The covered part of a vertical merge is still a cell to the office, one that the page does
  // not show; in Word the merged cell belongs to its first row alone.
  sal_Int32 rowSpan = 1;
  Reference<css::beans::XPropertySet>(cell, css::uno::UNO_QUERY_THROW)->getPropertyValue("RowSpan") >>= rowSpan;
  if (rowSpan < 1) noSuchCell(row, column);
  return cell;
}

class Table : public ModelObject {
 public:
  Table(std::shared_ptr<WordSession> session, Reference<css::text::XTextTable> table,
        std::optional<docx::TableLayout> layout)
      : session_(std::move(session)), table_(std::move(table)), layout_(std::move(layout)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"cell", kCallOnly, &Table::cell),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant cell(Request, const Arguments& args) {
    const ArgumentReader reader(args, {u"Row", u"Column"});
    const std::int32_t row = reader.int32(0);
    const std::int32_t column = reader.int32(1);
    return makeCell(session_, session_->call([&] { return cellAt(table_, layout_, row, column); }));
  }

  std::shared_ptr<WordSession> session_;
  Reference<css::text::XTextTable> table_;
  std::optional<docx::TableLayout> layout_;
};

class Cell : public ModelObject {
 public:
  Cell(std::shared_ptr<WordSession> session, Reference<css::text::XText> cell)
      : session_(std::move(session)), cell_(std::move(cell)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"range", kGetOrCall, &Cell::range),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant range(Request, const Arguments&) {
    return makeRange(session_, Reference<css::text::XTextRange>(cell_.get()));  // a base, no query
  }

  std::shared_ptr<WordSession> session_;
  Reference<css::text::XText> cell_;
};

}  // namespace

Variant makeTable(std::shared_ptr<WordSession> session, Reference<css::text::XTextTable> table,
                  std::optional<docx::TableLayout> layout) {
  return Variant(std::make_shared<Table>(std::move(session), std::move(table), std::move(layout)));
}

Variant makeCell(std::shared_ptr<WordSession> session, Reference<css::text::XText> cell) {
  return Variant(std::make_shared<Cell>(std::move(session), std::move(cell)));
}

}  // namespace wordserver
