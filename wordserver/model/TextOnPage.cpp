#include "wordserver/model/TextOnPage.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include "wordserver/model/PageLayout.h"
#include "wordserver/model/PagePosition.h"

namespace wordserver {

using css::uno::Reference;

namespace {

bool inTable(const Reference<css::text::XTextRange>& position) {
  const Reference<css::beans::XPropertySet> cursor(position->getText()->createTextCursorByRange(position),
                                                   css::uno::UNO_QUERY_THROW);
  Reference<css::text::XTextTable> table;
  cursor->getPropertyValue("TextTable") >>= table;
  return table.is();
}

}  // namespace

TextSpot textSpot(const OpenDocument& document, const Reference<css::text::XTextRange>& position, double fontSize) {
  PagePositions positions(document);
  Spot spot = positions.firstShowing(position);
  css::style::LineSpacing spacing;
  positions.properties()->getPropertyValue("ParaLineSpacing") >>= spacing;
  if (fontSize > 0 && spacing.Mode == css::style::LineSpacingMode::PROP && spacing.Height > 100) {
    const Reference<css::text::XParagraphCursor> paragraph(
        position->getText()->createTextCursorByRange(position), css::uno::UNO_QUERY_THROW);
    paragraph->gotoStartOfParagraph(false);
    const Spot start = positions.at(paragraph->getStart());
    if (start.page == spot.page && start.y == spot.y) {
      constexpr double kLinePerFontSize = 1.2, kHundredthsMmPerPoint = 2540.0 / 72.0;
      spot.y -= (spacing.Height - 100) / 100.0 * kLinePerFontSize * fontSize * kHundredthsMmPerPoint;
    }
  }
  return {spot.page, pointsOf(spot.x), pointsOf(spot.y)};
}

bool liesInTable(const Reference<css::text::XTextRange>& range) {
  return inTable(range->getStart()) && inTable(range->getEnd());
}

}  // namespace wordserver
