#pragma once
// The one pair of conversions between the core's UTF-16 text and UTF-8 at the edges
// (files, the terminal, exception what() texts).

#include <string>
#include <string_view>

namespace base {

std::string toUtf8(std::u16string_view text);
// Malformed input becomes U+FFFD rather than failing: it only ever comes from outside.
std::u16string fromUtf8(std::string_view text);

}  // namespace base
