#include "batch/NameList.h"

namespace batch {

NameList::NameList(std::u16string_view text) {
  std::u16string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n' || c == u'\u2029') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines_.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  lines_.push_back(std::move(current));
}

int NameList::lineCount() const {
  const auto count = static_cast<int>(lines_.size());
  return lines_.back().empty() ? count - 1 : count;
}

std::u16string NameList::line(int i) const {
  if (i < 0 || i >= static_cast<int>(lines_.size())) return {};
  return lines_[static_cast<std::size_t>(i)];
}

}  // namespace batch
