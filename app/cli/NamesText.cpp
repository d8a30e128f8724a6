#include "app/cli/NamesText.h"

#include <optional>

#include "app/cli/Gb18030.h"
#include "base/Utf.h"

namespace cli {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
  // The conversion turns every malformed sequence into U+FFFD, so only valid UTF-8 comes back
  // unchanged.
  std::u16string text = base::fromUtf8(bytes);
  if (base::toUtf8(text) != bytes) return std::nullopt;
  return text;
}

std::optional<std::u16string> decodeUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  // Every surrogate must be half of a pair.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (base::isHighSurrogate(u) && i + 1 < text.size() && base::isLowSurrogate(text[i + 1])) {
      ++i;
    } else if (base::isHighSurrogate(u) || base::isLowSurrogate(u)) {
      return std::nullopt;
    }
  }
  return text;
}

std::u16string decoded(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) {
    if (auto text = decodeUtf8(bytes.substr(kUtf8Mark.size()))) return *text;
    throw NotText(u"开头标明是 UTF-8，内容却不是有效的 UTF-8");
  }
  for (const bool bigEndian : {false, true}) {
    if (!bytes.starts_with(bigEndian ? kUtf16BigMark : kUtf16LittleMark)) continue;
    if (auto text = decodeUtf16(bytes.substr(2), bigEndian)) return *text;
    throw NotText(u"开头标明是 UTF-16，内容却不是有效的 UTF-16");
  }
  if (auto text = decodeUtf8(bytes)) return *text;
  if (auto text = decodeGb18030(bytes)) return *text;
  throw NotText(u"既不是 UTF-8 也不是 GB18030（GBK）编码的文本");
}

// C0 controls but tab, line feed and carriage return; DEL; the C1 controls.
bool isControl(char16_t c) {
  if (c == u'\t' || c == u'\n' || c == u'\r') return false;
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::u16string hexCode(char16_t c) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string code = u"U+";
  for (int shift = 12; shift >= 0; shift -= 4) code += kDigits[(c >> shift) & 0xF];
  return code;
}

void refuseControls(std::u16string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool lineBreak = c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
    if (lineBreak) ++line;
    if (isControl(c)) {
      throw NotText(u"第 " + base::fromUtf8(std::to_string(line)) + u" 行有控制字符 " + hexCode(c));
    }
  }
}

}  // namespace

std::u16string decodeNamesText(std::string_view bytes) {
  std::u16string text = decoded(bytes);
  refuseControls(text);
  return text;
}

}  // namespace cli
