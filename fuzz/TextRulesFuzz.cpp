// The text rules against what they promise, for any text: the integer conversion accepts exactly
// what the rule written again in ReferenceInteger.h accepts, with the same value, and refuses with
// the window's message; trimming removes only what it should and keeps nothing it should not; a
// line is blank exactly when nothing but white space is left; the full stop is added by its rule.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/TextRules.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ReferenceInteger.h"

namespace {

using fuzz::check;

// Bytes to UTF-16: ASCII as itself, the bytes above it as units the rules treat specially, and
// 0xFF followed by two bytes as any unit at all.
std::u16string unitsOf(const std::uint8_t* data, std::size_t size) {
  static constexpr char16_t kSpecial[] = {
      u'\t',     u'\r',     u'\n',     u'\0',     u'\x1F',   u'\x7F',   u'\u00A0', u'\u1680', u'\u2000', u'\u2007',
      u'\u200A', u'\u200B', u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000', u'\uFEFF', u'\uFF10', u'\uFF21',
      u'\u0660', u'\u00B2', u'\u4E8C', u'\uFFFD', 0xD800,    0xDC00,    u'\u180E', u'\u0085', u'\u00AD'};
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80) {
      text += static_cast<char16_t>(data[i]);
    } else if (data[i] == 0xFF && i + 2 < size) {
      text += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
      i += 2;
    } else {
      text += kSpecial[data[i] % std::size(kSpecial)];
    }
  }
  return text;
}

bool trimmedAway(char16_t c) { return c <= u' '; }

// Unicode's space separators, general category Zs.
bool spaceSeparator(char16_t c) {
  static constexpr char16_t kZs[] = {u'\u0020', u'\u00A0', u'\u1680', u'\u2000', u'\u2001', u'\u2002',
                                     u'\u2003', u'\u2004', u'\u2005', u'\u2006', u'\u2007', u'\u2008',
                                     u'\u2009', u'\u200A', u'\u202F', u'\u205F', u'\u3000'};
  return std::find(std::begin(kZs), std::end(kZs), c) != std::end(kZs);
}

void checkInteger(const std::u16string& text) {
  const auto expected = fuzz::referenceInteger(text);
  try {
    const std::int32_t value = batch::toInteger(text);
    check(expected.has_value(), "toInteger accepts only what the rule accepts");
    check(value == *expected, "toInteger gives the rule's value");
  } catch (const batch::ConversionError& e) {
    check(!expected.has_value(), "toInteger refuses only what the rule refuses");
    check(e.text() == u"''" + text + u"'' is not a valid integer value", "a refusal carries the window's message");
  }
}

void checkTrimming(const std::u16string& text) {
  const std::u16string trimmed = batch::trimText(text);
  check(trimmed.empty() || (!trimmedAway(trimmed.front()) && !trimmedAway(trimmed.back())),
        "nothing up to U+0020 is left at either end");
  check(batch::trimText(trimmed) == trimmed, "trimming twice changes nothing");
  // What went is at the ends only, and is nothing but characters up to U+0020.
  const auto begin = std::find_if_not(text.begin(), text.end(), trimmedAway);
  const std::size_t at = static_cast<std::size_t>(begin - text.begin());
  check(text.compare(at, trimmed.size(), trimmed) == 0, "the trimmed text is the middle of the text");
  check(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(std::min(at + trimmed.size(), text.size())), text.end(),
                    trimmedAway),
        "only characters up to U+0020 go from the end");

  const std::u16string name = batch::nameOf(text);
  const bool blank =
      std::all_of(trimmed.begin(), trimmed.end(), [](char16_t c) { return trimmedAway(c) || spaceSeparator(c); });
  check(name.empty() == blank, "a line is blank exactly when only white space is left");
  check(name.empty() || name == trimmed, "a name is its line trimmed");
  check(batch::nameOf(name) == name, "a name is its own name");

  const std::u16string shown = batch::withFullStop(text);
  const bool stop = !text.empty() && text.back() > u'.';
  check(shown == (stop ? text + u'.' : text), "a full stop follows exactly the characters above \".\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = unitsOf(data, size);
  checkInteger(text);
  checkTrimming(text);
  return 0;
}
