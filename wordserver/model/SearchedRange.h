#pragma once
// The range a Find was taken from: what its Execute searches, and what a match redefines, as
// Word's Find does with its range.

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>

namespace wordserver {

struct SearchScope {
  css::uno::Reference<css::text::XTextRange> range;
  css::uno::Reference<css::text::XText> story;  // the text of the story the range lies in
  bool wholeStory = false;
  bool collapsed = false;
};

class SearchedRange {
 public:
  virtual SearchScope searchScope() const = 0;
  // Within the exchange with the office that found the match.
  virtual void redefine(const css::uno::Reference<css::text::XTextRange>& match) = 0;

 protected:
  ~SearchedRange() = default;
};

}  // namespace wordserver
