#pragma once
// The tables of a document's main text in Word's order.

#include <vector>

#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>

namespace wordserver {

// The body's own tables, and those of the frames the import made for Word's positioned
// (floating) tables, each at its anchor's place. Nested tables, the tables of headers and
// footers, and those of text boxes are not among them, as in Word.
std::vector<css::uno::Reference<css::text::XTextTable>> tablesOfMainText(
    const css::uno::Reference<css::text::XTextDocument>& document);

}  // namespace wordserver
