#pragma once
// What Word keeps of a text put into a range, for the fakes that play Word: "\r\n" and a lone
// "\n" each end a paragraph, "\r"; nothing else changes.

#include <string>

namespace fake {

inline std::u16string keptAsWordKeepsIt(const std::u16string& text) {
  std::u16string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    kept += text[i] == u'\n' ? u'\r' : text[i];
  }
  return kept;
}

}  // namespace fake
