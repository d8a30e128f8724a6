#include "pictures/PictureNames.h"

#include <array>
#include <string>

#include "files/NativePath.h"

namespace pictures {

namespace {

// Blanks a spreadsheet cell keeps around a name: controls, spaces, U+00A0 and U+3000.
bool isBlank(char16_t c) { return c <= u' ' || c == u'\u00A0' || c == u'\u3000'; }

std::u16string_view trimmed(std::u16string_view value) {
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  return value;
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool endsWithIgnoringCase(std::u16string_view text, std::u16string_view ending) {
  if (text.size() < ending.size()) return false;
  text.remove_prefix(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (lowerAscii(text[i]) != ending[i]) return false;
  }
  return true;
}

}  // namespace

bool namesPicture(std::u16string_view value) {
  static constexpr std::array<std::u16string_view, 5> kEndings{u".jpg", u".jpeg", u".png", u".bmp", u".gif"};
  value = trimmed(value);
  for (const auto ending : kEndings) {
    // ".jpg" alone names no file.
    if (value.size() > ending.size() && endsWithIgnoringCase(value, ending)) return true;
  }
  return false;
}

std::filesystem::path picturePath(std::u16string_view value, const std::filesystem::path& folder) {
  const std::filesystem::path named = files::nativePath(std::u16string(trimmed(value)));
  return (named.is_absolute() ? named : folder / named).lexically_normal();
}

}  // namespace pictures
