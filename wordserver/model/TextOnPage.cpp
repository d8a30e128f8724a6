#include "wordserver/model/TextOnPage.h"

#include <com/sun/star/beans/XPropertySet.hpp>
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

TextSpot textSpot(const OpenDocument& document, const Reference<css::text::XTextRange>& position) {
  PagePositions positions(document);
  const Spot spot = positions.firstShowing(position);
  return {spot.page, pointsOf(spot.x), pointsOf(spot.y)};
}

bool liesInTable(const Reference<css::text::XTextRange>& range) {
  return inTable(range->getStart()) && inTable(range->getEnd());
}

}  // namespace wordserver
