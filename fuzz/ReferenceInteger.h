#pragma once
// The rule of the integer boxes, written again from its description and nothing else: leading
// spaces, one optional sign, then decimal digits within the 32-bit range, or a hexadecimal
// prefix ("$", "x", "X", "0x", "0X") and at most eight significant hexadecimal digits taken as a
// signed 32-bit pattern (the sign negating that pattern in 32 bits).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz {

inline std::optional<std::int32_t> referenceInteger(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  bool hexadecimal = false;
  for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
    if (text.starts_with(prefix)) {
      hexadecimal = true;
      text.remove_prefix(prefix.size());
      break;
    }
  }
  const std::u16string_view digits = hexadecimal ? u"0123456789abcdefABCDEF" : u"0123456789";
  if (text.empty() || text.find_first_not_of(digits) != std::u16string_view::npos) return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of(u'0'), text.size()));  // the significant digits

  if (hexadecimal) {
    if (text.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (const char16_t c : text) {
      const std::size_t at = digits.find(c);  // "A" to "F" come after "a" to "f"
      bits = bits * 16 + static_cast<std::uint32_t>(at < 16 ? at : at - 6);
    }
    if (negative) bits = ~bits + 1;
    return std::bit_cast<std::int32_t>(bits);
  }
  if (text.size() > 10) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char16_t c : text) magnitude = magnitude * 10 + (c - u'0');
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace fuzz
