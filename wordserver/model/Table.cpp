// Table, and the cells reached from it.

#include <com/sun/star/table/XCell.hpp>

#include "model/ModelObject.h"
#include "model/Objects.h"
#include "office/UnoText.h"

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

// Word numbers the cells of each row from 1, left to right, however many cells the row has after
// merging or splitting; the office names the cells of a row the same way ("A3", "B3", ...).
Reference<css::text::XText> cellAt(const Reference<css::text::XTextTable>& table, std::int32_t row,
                                   std::int32_t column) {
  Reference<css::text::XText> cell;
  if (row >= 1 && column >= 1) {
    cell.set(table->getCellByName(toOU(columnName(column - 1) + toU16(std::to_string(row)))), css::uno::UNO_QUERY);
  }
  if (!cell.is()) {
    throw AutomationError::serverException(
        u"表格中没有第 " + toU16(std::to_string(row)) + u" 行第 " + toU16(std::to_string(column)) + u" 列的单元格",
        status::word::kNoSuchMember);
  }
  return cell;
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
      return makeRange(session_, Reference<css::text::XTextRange>(cell_.get()));  // a base, no query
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
