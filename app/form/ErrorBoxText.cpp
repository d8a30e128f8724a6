#include "app/form/ErrorBoxText.h"

#include "batch/TextRules.h"

namespace form {

namespace {

// Lower case for the scripts file names are written in here: Latin (ASCII, Latin-1, Latin
// Extended-A), Greek and Cyrillic capitals; other characters, CJK among them, have no case.
char16_t toLower(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // pairs: even capitals up to U+0137 and from U+014A, odd ones in between
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((c % 2 == 1) == oddCapitals) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

std::u16string applicationTitleFor(std::u16string_view executablePath) {
  const std::size_t folderEnd = executablePath.find_last_of(u"\\/");
  std::u16string_view name =
      folderEnd == std::u16string_view::npos ? executablePath : executablePath.substr(folderEnd + 1);
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = toLower(title[i]);
  return title;
}

std::u16string errorBoxText(std::u16string message) { return batch::withFullStop(std::move(message)); }

}  // namespace form
