#pragma once
// Whether a range of the office's text lies within one of Word's stories. The office keeps each
// table cell a text of its own, but compares the positions of a text and of its tables' cells
// however deep, and of nothing else: not a text box's, a note's or another header's.

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>

namespace wordserver {

// Within one exchange with the office.
bool liesIn(const css::uno::Reference<css::text::XText>& story,
            const css::uno::Reference<css::text::XTextRange>& range);

}  // namespace wordserver
