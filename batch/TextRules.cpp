#include "batch/TextRules.h"

#include <algorithm>
#include <optional>

namespace batch {

namespace {

std::optional<unsigned> digitValue(char16_t c, unsigned base) {
  unsigned value;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  else return std::nullopt;
  if (value >= base) return std::nullopt;
  return value;
}

std::optional<std::int32_t> parseInteger(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';

  unsigned base = 10;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16, i += 1;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16, i += 2;
  }
  if (i == s.size()) return std::nullopt;

  // Accumulate in 64 bits; both limits below are far from its end.
  std::uint64_t magnitude = 0;
  int significant = 0;
  for (; i < s.size(); ++i) {
    const auto digit = digitValue(s[i], base);
    if (!digit) return std::nullopt;
    if (magnitude != 0 || *digit != 0) ++significant;
    if (base == 16 && significant > 8) return std::nullopt;
    magnitude = magnitude * base + *digit;
    if (base == 10 && magnitude > 2147483648ULL) return std::nullopt;
  }

  if (base == 16) {
    // The 32 bits as a signed pattern, then the sign; "-$80000000" wraps as it does in 32 bits.
    const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
  }
  if (!negative && magnitude > 2147483647ULL) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

// Unicode's space separators (general category Zs).
bool isSpaceSeparator(char16_t c) {
  return c == u'\u0020' || c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u202F' ||
         c == u'\u205F' || c == u'\u3000';
}

}  // namespace

std::u16string trimText(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string nameOf(std::u16string_view line) {
  std::u16string name = trimText(line);
  // Tabs and other controls between the spaces count as white space too.
  if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c <= u' ' || isSpaceSeparator(c); })) {
    name.clear();
  }
  return name;
}

std::vector<std::u16string> fieldsOf(std::u16string_view line) {
  std::vector<std::u16string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find(u'\t', start);
    fields.push_back(nameOf(line.substr(start, tab == std::u16string_view::npos ? tab : tab - start)));
    if (tab == std::u16string_view::npos) return fields;
    start = tab + 1;
  }
}

std::int32_t toInteger(std::u16string_view text) {
  if (const auto value = parseInteger(text)) return *value;
  throw ConversionError(u"''" + std::u16string(text) + u"'' is not a valid integer value");
}

std::u16string withFullStop(std::u16string text) {
  if (!text.empty() && text.back() > u'.') text += u'.';
  return text;
}

}  // namespace batch
