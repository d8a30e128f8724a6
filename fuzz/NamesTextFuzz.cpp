// A names file's bytes, whatever they are: decoding refuses them as no text, or gives valid UTF-16
// without control characters but tab, line feed and carriage return. Where the encoding is told
// by a byte-order mark or the bytes are valid UTF-8, the text is exactly what a decoder written
// here from the encodings' definitions gives, and a control character is refused with its line
// and code. The lines of the text and the names on them keep the list's rules.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/NamesText.h"
#include "batch/NameList.h"
#include "batch/TextRules.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzz::check;

void appendUnit(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text += static_cast<char16_t>(c);
  } else {
    text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// UTF-8 as the well-formed byte sequences of Unicode's table 3-7 define it.
std::optional<std::u16string> referenceUtf8(std::string_view bytes) {
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    char32_t c;
    if (lead <= 0x7F) {
      length = 1, c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return std::nullopt;
    }
    if (bytes.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (k == 1 ? next < low || next > high : next < 0x80 || next > 0xBF) return std::nullopt;
      c = c << 6 | (next & 0x3F);
    }
    appendUnit(text, c);
    i += length;
  }
  return text;
}

bool highSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool lowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool validUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (highSurrogate(text[i]) && i + 1 < text.size() && lowSurrogate(text[i + 1])) {
      ++i;
    } else if (highSurrogate(text[i]) || lowSurrogate(text[i])) {
      return false;
    }
  }
  return true;
}

std::optional<std::u16string> referenceUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
  }
  if (!validUtf16(text)) return std::nullopt;
  return text;
}

// C0 and C1 controls and DEL, but for the line breaks and the tab a names file may hold.
bool control(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F); }

// The refusal of a control character: its line (CR LF, CR and LF each end one) and its code.
std::u16string controlRefusal(std::u16string_view text, std::size_t at) {
  std::u16string before(text.substr(0, at));
  int line = 1;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == u'\n' || before[i] == u'\r') ++line;
    if (before[i] == u'\r' && i + 1 < before.size() && before[i + 1] == u'\n') ++i;
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(text[at]));
  std::u16string refusal = u"第 ";
  for (const char c : std::to_string(line)) refusal += static_cast<char16_t>(c);
  refusal += u" 行有控制字符 ";
  for (const char* c = code; *c; ++c) refusal += static_cast<char16_t>(*c);
  return refusal;
}

// The list's lines: the text between CR LF, CR, LF and U+2029.
std::vector<std::u16string> referenceLines(std::u16string_view text) {
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i).starts_with(u"\r\n")) {
      lines.emplace_back(), ++i;
    } else if (text[i] == u'\r' || text[i] == u'\n' || text[i] == u'\u2029') {
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

void checkLines(std::u16string_view text) {
  const batch::NameList list(text);
  const auto lines = referenceLines(text);
  const int count = static_cast<int>(lines.size()) - (lines.back().empty() ? 1 : 0);
  check(list.lineCount() == count, "a final line break adds no line");
  check(list.line(-1).empty() && list.line(static_cast<int>(lines.size())).empty(), "no line outside the list");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string line = list.line(static_cast<int>(i));
    check(line == lines[i], "the list's lines are the text between its line breaks");
    const std::u16string name = batch::nameOf(line);
    for (const char16_t c : name) check(!control(c) && c != u'\n' && c != u'\r', "a name holds no control character");
    check(name.empty() || (name.front() > u' ' && name.back() > u' '), "a name starts and ends with no space");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // What the bytes must decode to, where the encoding is certain; GB18030 is left to the system.
  bool certain = true;
  std::optional<std::u16string> expected;
  std::u16string malformed;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    expected = referenceUtf8(bytes.substr(3)), malformed = u"开头标明是 UTF-8，内容却不是有效的 UTF-8";
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    expected = referenceUtf16(bytes.substr(2), bytes[0] == '\xFE'),
    malformed = u"开头标明是 UTF-16，内容却不是有效的 UTF-16";
  } else {
    expected = referenceUtf8(bytes);
    certain = expected.has_value();
  }
  std::optional<std::size_t> firstControl;
  if (expected) {
    for (std::size_t i = 0; i < expected->size() && !firstControl; ++i) {
      if (control((*expected)[i])) firstControl = i;
    }
  }

  std::u16string text;
  try {
    text = cli::decodeNamesText(bytes);
  } catch (const cli::NotText& e) {
    if (certain && !expected) check(e.text() == malformed, "a malformed text is refused for its encoding");
    if (certain && expected) {
      check(firstControl.has_value(), "well-formed text without control characters is accepted");
      check(e.text() == controlRefusal(*expected, *firstControl), "a control is refused with its line and code");
    }
    return 0;
  }
  check(validUtf16(text), "decoded text is valid UTF-16");
  for (const char16_t c : text) check(!control(c), "decoded text holds no control character but tab and line breaks");
  if (certain) {
    check(expected.has_value(), "malformed text is refused");
    check(text == *expected, "the text is what its encoding gives");
  }
  checkLines(text);
  return 0;
}
