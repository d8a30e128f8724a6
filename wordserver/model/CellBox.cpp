#include "wordserver/model/CellBox.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/TableColumnSeparator.hpp>
#include <com/sun/star/text/VertOrientation.hpp>
#include <com/sun/star/view/XViewCursor.hpp>

#include "wordserver/model/ModelObject.h"
#include "wordserver/model/PageLayout.h"
#include "wordserver/model/PagePosition.h"
#include "wordserver/office/UnoProperties.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::beans::XPropertySet;
using css::text::XText;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

[[noreturn]] void cannotTell(const std::u16string& why) {
  throw AutomationError::serverException(u"无法确定单元格在页面上的位置：" + why, status::word::kCommandFailed);
}

double lineWidth(const Reference<XPropertySet>& cell, const char* side) {
  const auto line = propertyOf<css::table::BorderLine2>(cell, side);
  return line.OuterLineWidth + line.InnerLineWidth + line.LineDistance;
}

// The office keeps a cell's border and padding inside its box, and its text below the first
// paragraph's space above.
class TableOnPage {
 public:
  explicit TableOnPage(const NumberedTable& numbered)
      : document_(*numbered.document),
        table_(numbered.table),
        properties_(numbered.table, UNO_QUERY_THROW),
        positions_(document_),
        cursorProperties_(positions_.properties()),
        rows_(table_->getRows()->getCount()) {}

  std::int32_t rows() const { return rows_; }

  // The cell's left and right edges from the page's left edge.
  std::pair<double, double> columnEdges(const OfficeCell& cell, const Reference<XPropertySet>& page) {
    const auto [modelLeft, width] = tableSpan(page);
    const double left = laidOutLeft(width).value_or(modelLeft);
    const auto [from, to] = withinTable(cell, width);
    return {left + from, left + to};
  }

  // The top of the row: the highest of its cells' boxes, each found from its first line.
  Spot rowTop(std::int32_t row) {
    if (const auto known = rowTops_.find(row); known != rowTops_.end()) return known->second;
    std::optional<Spot> top;
    for (std::int32_t index = 0;; ++index) {
      const Reference<XText> cell(wordserver::officeCell(table_, index, row));
      if (!cell.is()) break;
      const Reference<XPropertySet> cellProperties(cell, UNO_QUERY_THROW);
      if (propertyOf<sal_Int32>(cellProperties, "RowSpan") < 1) continue;  // covered by a merge from above
      Spot spot = at(cell->getStart());
      spot.y -= propertyOf<sal_Int32>(cellProperties, "TopBorderDistance") + lineWidth(cellProperties, "TopBorder") +
                propertyOf<sal_Int32>(cursorProperties_, "ParaTopMargin");
      if (top && top->page != spot.page) cannotTell(u"表格的一行跨了页");
      if (!top || spot.y < top->y) top = spot;
    }
    if (!top) cannotTell(u"表格的一行没有单元格");
    rowTops_.emplace(row, *top);
    return *top;
  }

  // The bottom of the row: the top of the next one, or of what follows the table, found from
  // a cell that reaches down to the row.
  Spot rowBottom(std::int32_t row, const Reference<XText>& cellInRow) {
    if (row < rows_) return rowTop(row + 1);
    if (tableBottom_) return *tableBottom_;
    positions_.cursor()->gotoRange(cellInRow->getEnd(), false);
    if (!Reference<css::view::XViewCursor>(positions_.cursor(), UNO_QUERY_THROW)->goDown(1, false)) {
      cannotTell(u"表格后面没有内容");
    }
    Spot spot = here();
    spot.y -= propertyOf<sal_Int32>(cursorProperties_, "ParaTopMargin");
    tableBottom_ = spot;
    return spot;
  }

  Reference<XPropertySet> styleOfPageAt(const Reference<css::text::XTextRange>& position) {
    positions_.cursor()->gotoRange(position, false);
    return pageStyle(document_, propertyOf<rtl::OUString>(cursorProperties_, "PageStyleName"));
  }

 private:
  Spot at(const Reference<css::text::XTextRange>& position) { return positions_.at(position); }
  Spot here() { return positions_.here(); }

  // The cell's edges from the table's left edge, as its row's column separators place them.
  std::pair<double, double> withinTable(const OfficeCell& cell, double width) const {
    const Reference<XPropertySet> row(table_->getRows()->getByIndex(cell.row - 1), UNO_QUERY_THROW);
    const auto separators = propertyOf<css::uno::Sequence<css::text::TableColumnSeparator>>(row, "TableColumnSeparators");
    const double sum = propertyOf<sal_Int16>(properties_, "TableColumnRelativeSum");
    if (sum <= 0 || cell.index > separators.getLength()) cannotTell(u"表格的列宽未知");
    const double from = cell.index == 0 ? 0 : separators[cell.index - 1].Position;
    const double to = cell.index == separators.getLength() ? sum : separators[cell.index].Position;
    return {from * width / sum, to * width / sum};
  }

  // The table's left edge as laid out, from the first line of a cell whose text starts at its
  // left edge: a table in a text frame or a section lies where the frame or section puts it,
  // which the table's own properties do not tell. None when every cell is centred or right
  // aligned, and past the first page, where the cursor's left was seen shifted by centimetres.
  std::optional<double> laidOutLeft(double width) {
    if (!laidOutLeft_) laidOutLeft_ = findLaidOutLeft(width);
    return *laidOutLeft_;
  }

  std::optional<double> findLaidOutLeft(double width) {
    for (std::int32_t row = 1; row <= rows_; ++row) {
      for (std::int32_t index = 0;; ++index) {
        const Reference<XText> cell(wordserver::officeCell(table_, index, row));
        if (!cell.is()) break;
        const Reference<XPropertySet> cellProperties(cell, UNO_QUERY_THROW);
        if (propertyOf<sal_Int32>(cellProperties, "RowSpan") < 1) continue;
        const Spot spot = at(cell->getStart());
        if (spot.page != 1) return std::nullopt;
        const auto adjust = propertyOf<sal_Int16>(cursorProperties_, "ParaAdjust");
        if (adjust != sal_Int16(css::style::ParagraphAdjust_LEFT) &&
            adjust != sal_Int16(css::style::ParagraphAdjust_BLOCK)) {
          continue;
        }
        // Measured: the text starts the padding from the cell's edge, the border not counted.
        const double indent = propertyOf<sal_Int32>(cellProperties, "LeftBorderDistance") +
                              propertyOf<sal_Int32>(cursorProperties_, "ParaLeftMargin") +
                              propertyOf<sal_Int32>(cursorProperties_, "ParaFirstLineIndent");
        return spot.x - indent - withinTable({index, row}, width).first;
      }
    }
    return std::nullopt;
  }

  // The table's left edge from the page's left edge, and its width. A table as wide as the
  // text has no width of its own in the model (it reads 65535 twips).
  std::pair<double, double> tableSpan(const Reference<XPropertySet>& page) const {
    const double pageLeft = propertyOf<sal_Int32>(page, "LeftMargin");
    const double textWidth = propertyOf<sal_Int32>(page, "Width") - pageLeft - propertyOf<sal_Int32>(page, "RightMargin");
    const double leftMargin = propertyOf<sal_Int32>(properties_, "LeftMargin");
    const double rightMargin = propertyOf<sal_Int32>(properties_, "RightMargin");
    const double width = propertyOf<sal_Int32>(properties_, "Width");
    switch (propertyOf<sal_Int16>(properties_, "HoriOrient")) {
      case css::text::HoriOrientation::FULL: return {pageLeft + leftMargin, textWidth - leftMargin - rightMargin};
      case css::text::HoriOrientation::RIGHT: return {pageLeft + textWidth - rightMargin - width, width};
      case css::text::HoriOrientation::CENTER: return {pageLeft + (textWidth - width) / 2, width};
      default: return {pageLeft + leftMargin, width};
    }
  }

  const OpenDocument& document_;
  Reference<css::text::XTextTable> table_;
  Reference<XPropertySet> properties_;
  PagePositions positions_;
  Reference<XPropertySet> cursorProperties_;
  std::int32_t rows_ = 0;
  // What one measurement of the table found, for the cells that share it.
  std::map<std::int32_t, Spot> rowTops_;
  std::optional<Spot> tableBottom_;
  std::optional<std::optional<double>> laidOutLeft_;
};

// Text centred or at the bottom of its cell starts below the cell's top, where the rows are found
// from: for the measurement every cell's text goes to the top, which changes no row's height,
// and back afterwards. The top is no orientation, as the office reads a .docx's: an explicit top
// was seen left unlaid once a picture stood in the table.
class TextAtTop {
 public:
  explicit TextAtTop(const NumberedTable& table) {
    const std::int32_t rows = table.table->getRows()->getCount();
    for (std::int32_t row = 1; row <= rows; ++row) {
      for (std::int32_t index = 0;; ++index) {
        const Reference<XPropertySet> cell(wordserver::officeCell(table.table, index, row), UNO_QUERY);
        if (!cell.is()) break;
        const auto orientation = propertyOf<sal_Int16>(cell, "VertOrient");
        if (orientation == css::text::VertOrientation::NONE || orientation == css::text::VertOrientation::TOP) continue;
        cell->setPropertyValue("VertOrient", css::uno::Any(css::text::VertOrientation::NONE));
        moved_.emplace_back(cell, orientation);
      }
    }
    // The office lays out a change when it is idle, which on a busy machine may be long after.
    if (!moved_.empty()) layOutNow(*table.document);
  }

  ~TextAtTop() {
    for (const auto& [cell, orientation] : moved_) {
      try {
        cell->setPropertyValue("VertOrient", css::uno::Any(orientation));
      } catch (const css::uno::Exception&) {  // an office gone meanwhile: the measurement's own failure says so
      }
    }
  }
  TextAtTop(const TextAtTop&) = delete;
  TextAtTop& operator=(const TextAtTop&) = delete;

 private:
  std::vector<std::pair<Reference<XPropertySet>, sal_Int16>> moved_;
};

using Measured = std::variant<CellBox, std::exception_ptr>;
using TableBoxes = std::map<std::pair<std::int32_t, std::int32_t>, Measured>;  // by (row, index)

CellBox boxOf(TableOnPage& layout, const OfficeCell& office, const Reference<XText>& cell) {
  const Reference<XPropertySet> cellProperties(cell, UNO_QUERY_THROW);
  const std::int32_t lastRow = office.row + std::max<sal_Int32>(1, propertyOf<sal_Int32>(cellProperties, "RowSpan")) - 1;
  const Spot top = layout.rowTop(office.row);
  const Spot bottom = layout.rowBottom(lastRow, cell);
  if (bottom.page != top.page) cannotTell(u"单元格跨了页");
  const auto [left, right] = layout.columnEdges(office, layout.styleOfPageAt(cell->getStart()));
  return {top.page, pointsOf(left), pointsOf(top.y), pointsOf(right - left), pointsOf(bottom.y - top.y)};
}

// Every cell at once: the preview asks for the box of each, four numbers apiece, and the rows
// and edges they share are found once.
TableBoxes measureTable(const NumberedTable& table) {
  const TextAtTop atTop(table);
  TableOnPage layout(table);
  TableBoxes boxes;
  for (std::int32_t row = 1; row <= layout.rows(); ++row) {
    for (std::int32_t index = 0;; ++index) {
      const Reference<XText> cell(wordserver::officeCell(table.table, index, row));
      if (!cell.is()) break;
      if (propertyOf<sal_Int32>(Reference<XPropertySet>(cell, UNO_QUERY_THROW), "RowSpan") < 1) continue;
      try {
        boxes.emplace(std::pair(row, index), boxOf(layout, {index, row}, cell));
      } catch (const AutomationError&) {  // this cell's own: a row across a page break
        boxes.emplace(std::pair(row, index), std::current_exception());
      }
    }
  }
  return boxes;
}

}  // namespace

struct MeasuredTables {
  std::uint64_t atChange = 0;
  std::vector<std::pair<Reference<css::text::XTextTable>, TableBoxes>> tables;
};

namespace {

// The table's boxes as the document is laid out now: measured again after any request that may
// have changed it. The office's own change events are no help: it sends none for a document
// opened read-only, as every template is.
TableBoxes measuredNow(const NumberedTable& table) {
  OpenDocument& document = *table.document;
  const std::uint64_t changes = changingRequests();
  if (!document.measured || document.measured->atChange != changes) {
    document.measured = std::make_shared<MeasuredTables>(MeasuredTables{changes, {}});
  }
  auto& tables = document.measured->tables;
  const auto known = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == table.table; });
  if (known != tables.end()) return known->second;
  tables.emplace_back(table.table, measureTable(table));
  return tables.back().second;
}

}  // namespace

CellBox cellBox(const NumberedTable& table, const WordCell& cell) {
  const OfficeCell office = officeCellOf(cell.text);
  const TableBoxes boxes = measuredNow(table);
  const auto found = boxes.find({office.row, office.index});
  if (found == boxes.end()) cannotTell(u"单元格不在表格的布局中");
  if (const auto* failure = std::get_if<std::exception_ptr>(&found->second)) std::rethrow_exception(*failure);
  return std::get<CellBox>(found->second);
}

}  // namespace wordserver
