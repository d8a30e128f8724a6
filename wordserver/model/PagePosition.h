#pragma once
// Where the view cursor finds a position on the pages as the office lays them out: its page, and
// the top-left corner of its line on that page. Call inside an exchange with the office.

#include <cstdint>
#include <map>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include "wordserver/model/OpenDocument.h"
#include "wordserver/model/ViewCursor.h"

namespace wordserver {

// In hundredths of a millimetre from the top-left corner of the page.
struct Spot {
  std::int32_t page = 0;  // from 1
  double x = 0;
  double y = 0;
};

// Lends the view cursor for as long as it lives; the selection comes back afterwards.
class PagePositions {
 public:
  explicit PagePositions(const OpenDocument& document);

  const css::uno::Reference<css::text::XTextViewCursor>& cursor() const { return visit_.cursor(); }
  // The cursor's character and paragraph properties where it stands.
  const css::uno::Reference<css::beans::XPropertySet>& properties() const { return properties_; }

  // Moves the cursor to the position first.
  Spot at(const css::uno::Reference<css::text::XTextRange>& position);
  Spot here();
  // A header, a footer and the boxes anchored in them are laid out on every page of their style,
  // and the cursor takes the copy nearest to where it stood: from the document's start, the
  // first page's.
  Spot firstShowing(const css::uno::Reference<css::text::XTextRange>& position);

 private:
  double heightAbove(std::int32_t page);

  const OpenDocument& document_;
  ViewCursorVisit visit_;
  css::uno::Reference<css::text::XPageCursor> pages_;
  css::uno::Reference<css::beans::XPropertySet> properties_;
  std::map<std::int32_t, double> heightsAbove_;
};

}  // namespace wordserver
