#include "tests/support/FakePictures.h"

namespace fake {

int FakePictures::add(const std::string& range) {
  pictures_.push_back({.range = range, .size = {}});
  const int id = static_cast<int>(pictures_.size() - 1);
  held_[range].push_back(id);
  return id;
}

int FakePictures::count(const std::string& range) const {
  const auto it = held_.find(range);
  return it == held_.end() ? 0 : static_cast<int>(it->second.size());
}

std::optional<int> FakePictures::item(const std::string& range, int index) const {
  const auto it = held_.find(range);
  if (it == held_.end() || index < 1 || index > static_cast<int>(it->second.size())) return std::nullopt;
  return it->second[static_cast<std::size_t>(index - 1)];
}

std::optional<std::int32_t> FakePictures::padding(const std::string& member) {
  if (member == "leftpadding" || member == "rightpadding") return 5;
  if (member == "toppadding" || member == "bottompadding") return 0;
  return std::nullopt;
}

}  // namespace fake
