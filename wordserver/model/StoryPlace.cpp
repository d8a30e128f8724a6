#include "wordserver/model/StoryPlace.h"

#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>

namespace wordserver {

bool liesIn(const css::uno::Reference<css::text::XText>& story,
            const css::uno::Reference<css::text::XTextRange>& range) {
  const css::uno::Reference<css::text::XTextRangeCompare> compare(story, css::uno::UNO_QUERY_THROW);
  try {
    compare->compareRegionStarts(range, range);
    return true;
  } catch (const css::lang::IllegalArgumentException&) {
    return false;  // the office's answer for a range of another text
  }
}

}  // namespace wordserver
