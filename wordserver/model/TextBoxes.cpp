#include "wordserver/model/TextBoxes.h"

#include <algorithm>

#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include "wordserver/model/StoryPlace.h"

namespace wordserver {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

struct AnchoredBox {
  Reference<css::text::XText> text;
  Reference<css::text::XTextRange> anchor;  // where it is anchored in the text asked about
};

// A frame is a text itself; a shape with a text box keeps it in a frame of its own, which the
// office lists nowhere else.
Reference<css::text::XText> boxText(const Reference<css::uno::XInterface>& shape) {
  const Reference<css::lang::XServiceInfo> info(shape, UNO_QUERY);
  if (info.is() && info->supportsService("com.sun.star.text.TextFrame")) return {shape, UNO_QUERY};
  const Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY);
  if (!properties.is()) return {};
  bool hasBox = false;
  try {
    properties->getPropertyValue("TextBox") >>= hasBox;
  } catch (const css::beans::UnknownPropertyException&) {
    return {};  // not one of the text's shapes
  }
  if (!hasBox) return {};
  Reference<css::text::XText> content;
  properties->getPropertyValue("TextBoxContent") >>= content;
  return content;
}

// A floating table that the office imported into a frame of its own may leave the frame with no
// text at all: the office then answers any cursor in it with "no text available".
bool holdsText(const Reference<css::text::XText>& box) {
  try {
    box->createTextCursor();
    return true;
  } catch (const css::uno::RuntimeException&) {
    return false;
  }
}

}  // namespace

std::vector<Reference<css::text::XText>> textBoxesIn(const Reference<css::text::XTextDocument>& document,
                                                     const Reference<css::text::XText>& text) {
  const Reference<css::drawing::XDrawPageSupplier> supplier(document, UNO_QUERY_THROW);
  // The API marks the supplier as old, but a text document has its one draw page only from it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const Reference<css::container::XIndexAccess> shapes(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
  std::vector<AnchoredBox> boxes;
  for (sal_Int32 i = 0, count = shapes->getCount(); i < count; ++i) {
    const Reference<css::uno::XInterface> shape(shapes->getByIndex(i), UNO_QUERY);
    const Reference<css::text::XTextContent> content(shape, UNO_QUERY);
    if (!content.is()) continue;
    const Reference<css::text::XTextRange> anchor = content->getAnchor();
    if (!anchor.is()) continue;  // anchored at the page: in no text
    if (!liesIn(text, anchor)) continue;
    const Reference<css::text::XText> box = boxText(shape);
    if (box.is() && holdsText(box)) boxes.push_back({box, anchor});
  }
  // The draw page lists shapes by how they stack, not by where they stand.
  const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
  std::stable_sort(boxes.begin(), boxes.end(), [&](const AnchoredBox& a, const AnchoredBox& b) {
    return compare->compareRegionStarts(a.anchor, b.anchor) > 0;
  });
  std::vector<Reference<css::text::XText>> texts;
  for (auto& box : boxes) texts.push_back(std::move(box.text));
  return texts;
}

}  // namespace wordserver
