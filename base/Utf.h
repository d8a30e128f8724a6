#pragma once
// The one pair of conversions between the core's UTF-16 text and UTF-8 at the edges
// (files, the terminal, exception what() texts).

#include <string>
#include <string_view>

namespace base {

std::string toUtf8(std::u16string_view text);
// Malformed input becomes U+FFFD rather than failing: it only ever comes from outside.
std::u16string fromUtf8(std::string_view text);

// The halves of the pair of UTF-16 units that stands for a character above U+FFFF.
constexpr bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr char32_t codePoint(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// "U+000C", "U+E0041": a character named where it cannot be shown.
std::u16string codeText(char32_t c);

}  // namespace base
