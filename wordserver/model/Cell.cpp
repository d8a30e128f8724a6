// Cell: a table cell's range, its place in Word's numbering, its box on the page, the inner
// distances and vertical alignment of its text, and its row's height rule.

#include <array>
#include <string>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/SizeType.hpp>
#include <com/sun/star/text/VertOrientation.hpp>

#include "wordserver/model/CellBox.h"
#include "wordserver/model/ModelObject.h"
#include "wordserver/model/Objects.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/office/UnoProperties.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::beans::XPropertySet;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

// Word's wdCellAlignVertical* and wdRowHeight*.
constexpr std::int32_t wdCellAlignVerticalTop = 0, wdCellAlignVerticalCenter = 1, wdCellAlignVerticalBottom = 3;
constexpr std::int32_t wdRowHeightAuto = 0, wdRowHeightAtLeast = 1, wdRowHeightExactly = 2;

class Cell : public ModelObject {
 public:
  Cell(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table, WordCell cell)
      : session_(std::move(session)), table_(std::move(table)), cell_(std::move(cell)) {}

 protected:
  Variant invoke(Request request, const std::u16string& member, const Arguments& args) override {
    static constexpr std::array members = {
        entry(u"range", kGetOrCall, &Cell::range),
        entry(u"rowindex", kGetOrCall, &Cell::rowIndex),
        entry(u"columnindex", kGetOrCall, &Cell::columnIndex),
        entry(u"width", kGetOrCall, &Cell::width),
        entry(u"height", kGetOrCall, &Cell::height),
        entry(u"heightrule", kGetOrCall, &Cell::heightRule),
        entry(u"verticalalignment", kGetOrPut, &Cell::verticalAlignment),
        entry(u"leftpadding", kGetOrCall, &Cell::leftPadding),
        entry(u"rightpadding", kGetOrCall, &Cell::rightPadding),
        entry(u"toppadding", kGetOrCall, &Cell::topPadding),
        entry(u"bottompadding", kGetOrCall, &Cell::bottomPadding),
    };
    return answer(*this, members, request, member, args);
  }

 private:
  Variant range(Request, const Arguments&) {
    return makeRange(session_, Reference<css::text::XTextRange>(cell_.text.get()),  // a base, no query
                     RangeInTable{table_, cell_});
  }

  Variant rowIndex(Request, const Arguments&) { return Variant(cell_.row); }
  Variant columnIndex(Request, const Arguments&) { return Variant(cell_.column); }

  // As laid out on the page; a put would change the table, which nothing here asks for.
  Variant width(Request, const Arguments&) { return Variant(box().width); }
  Variant height(Request, const Arguments&) { return Variant(box().height); }
  CellBox box() {
    return session_->call([&] { return cellBox(*table_, cell_); });
  }

  // Whether the height above is the row's own (exactly), its least, or what its text takes.
  Variant heightRule(Request, const Arguments&) {
    const sal_Int16 size = session_->call([&] {
      const Reference<XPropertySet> row(table_->table->getRows()->getByIndex(officeCellOf(cell_.text).row - 1),
                                        UNO_QUERY_THROW);
      return propertyOf<sal_Int16>(row, "SizeType");
    });
    switch (size) {
      case css::text::SizeType::FIX: return Variant(wdRowHeightExactly);
      case css::text::SizeType::MIN: return Variant(wdRowHeightAtLeast);
      default: return Variant(wdRowHeightAuto);
    }
  }

  Variant verticalAlignment(Request request, const Arguments& args) {
    if (request == Request::Put) {
      const sal_Int16 orientation = officeOrientation(args.positional.at(0).asInt32());
      session_->call([&] { properties()->setPropertyValue("VertOrient", css::uno::Any(orientation)); });
      return {};
    }
    switch (session_->call([&] { return propertyOf<sal_Int16>(properties(), "VertOrient"); })) {
      case css::text::VertOrientation::CENTER: return Variant(wdCellAlignVerticalCenter);
      case css::text::VertOrientation::BOTTOM: return Variant(wdCellAlignVerticalBottom);
      default: return Variant(wdCellAlignVerticalTop);
    }
  }

  // The office's top is no orientation at all, as it reads a .docx's.
  static sal_Int16 officeOrientation(std::int32_t alignment) {
    switch (alignment) {
      case wdCellAlignVerticalTop: return css::text::VertOrientation::NONE;
      case wdCellAlignVerticalCenter: return css::text::VertOrientation::CENTER;
      case wdCellAlignVerticalBottom: return css::text::VertOrientation::BOTTOM;
      default:
        throw AutomationError::serverException(
            u"不支持的垂直对齐方式 " + toU16(std::to_string(alignment)) + u"：只能是 0（顶端）、1（居中）或 3（底端）",
            status::word::kOutOfRange);
    }
  }

  // Between the cell's edge and its text, the border's own width not counted.
  Variant leftPadding(Request, const Arguments&) { return padding("LeftBorderDistance"); }
  Variant rightPadding(Request, const Arguments&) { return padding("RightBorderDistance"); }
  Variant topPadding(Request, const Arguments&) { return padding("TopBorderDistance"); }
  Variant bottomPadding(Request, const Arguments&) { return padding("BottomBorderDistance"); }
  Variant padding(const char* side) {
    return Variant(pointsOf(session_->call([&] { return propertyOf<sal_Int32>(properties(), side); })));
  }

  Reference<XPropertySet> properties() const { return {cell_.text, UNO_QUERY_THROW}; }

  std::shared_ptr<WordSession> session_;
  std::shared_ptr<const NumberedTable> table_;
  WordCell cell_;
};

}  // namespace

Variant makeCell(std::shared_ptr<WordSession> session, std::shared_ptr<const NumberedTable> table, WordCell cell) {
  return Variant(std::make_shared<Cell>(std::move(session), std::move(table), std::move(cell)));
}

}  // namespace wordserver
