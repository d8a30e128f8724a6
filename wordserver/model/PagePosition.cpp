#include "wordserver/model/PagePosition.h"

#include "wordserver/model/PageLayout.h"
#include "wordserver/office/UnoProperties.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

PagePositions::PagePositions(const OpenDocument& document)
    : document_(document),
      visit_(document),
      pages_(visit_.cursor(), UNO_QUERY_THROW),
      properties_(visit_.cursor(), UNO_QUERY_THROW) {}

Spot PagePositions::at(const Reference<css::text::XTextRange>& position) {
  visit_.cursor()->gotoRange(position, false);
  return here();
}

Spot PagePositions::firstShowing(const Reference<css::text::XTextRange>& position) {
  visit_.cursor()->gotoRange(requireOpen(document_)->getText()->getStart(), false);
  return at(position);
}

// The cursor's position counts from the top-left corner of the first page's text area.
Spot PagePositions::here() {
  const auto style = pageStyle(document_, propertyOf<rtl::OUString>(properties_, "PageStyleName"));
  const auto position = visit_.cursor()->getPosition();
  Spot spot{pages_->getPage(), double(position.X) + propertyOf<sal_Int32>(style, "LeftMargin"),
            double(position.Y) + propertyOf<sal_Int32>(style, "TopMargin")};
  spot.y -= heightAbove(spot.page);
  return spot;
}

// The pages before this one, stacked from the first page's top with a gap between them.
double PagePositions::heightAbove(std::int32_t page) {
  constexpr double kGapBetweenPages = 501;  // the office's 284 twips
  if (const auto known = heightsAbove_.find(page); known != heightsAbove_.end()) return known->second;
  double above = 0;
  for (std::int32_t before = 1; before < page; ++before) {
    pages_->jumpToPage(static_cast<sal_Int16>(before));
    pages_->jumpToStartOfPage();
    const auto style = pageStyle(document_, propertyOf<rtl::OUString>(properties_, "PageStyleName"));
    above += propertyOf<sal_Int32>(style, "Height") + kGapBetweenPages;
  }
  heightsAbove_.emplace(page, above);
  return above;
}

}  // namespace wordserver
