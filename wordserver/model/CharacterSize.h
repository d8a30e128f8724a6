#pragma once
// The size the office draws a range's first character at, in points: a Chinese character takes
// the Asian font's, a Latin one the Western font's. An empty range: the size text typed there
// takes. Call inside an exchange with the office.

#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

namespace wordserver {

float characterSize(const css::uno::Reference<css::uno::XComponentContext>& context,
                    const css::uno::Reference<css::text::XTextRange>& range);

}  // namespace wordserver
