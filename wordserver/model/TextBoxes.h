#pragma once
// The text boxes of a document as the office holds them: the frames a .doc or an older .docx
// brings, and the drawing shapes it gives a text of their own (Word's current text boxes).

#include <vector>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

namespace wordserver {

// The texts of the boxes anchored in the text (the body, a header, a footer, or a table of
// theirs), in the order of their anchors. Within one exchange with the office.
std::vector<css::uno::Reference<css::text::XText>> textBoxesIn(
    const css::uno::Reference<css::text::XTextDocument>& document, const css::uno::Reference<css::text::XText>& text);

}  // namespace wordserver
