#pragma once
// The pictures a fake Word's ranges hold, as InlineShapes.AddPicture puts them in: by the key of
// the range they went into, each with the size put on it. A text put over a range takes its
// pictures with it. A cell's inner margins are Word's defaults: 5.4 pt left and right (5 as
// whole points), none above and below.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake {

class FakePictures {
 public:
  struct Size {
    std::int32_t width = 0, height = 0;
  };

  // A new picture in the range: its id.
  int add(const std::string& range);
  int count(const std::string& range) const;
  // The index-th (from 1) of the range's pictures, or none.
  std::optional<int> item(const std::string& range, int index) const;
  Size& size(int picture) { return pictures_.at(static_cast<std::size_t>(picture)).size; }
  // The key of the range it went into, which stands for the picture's own range: a text put there
  // takes its place.
  const std::string& rangeOf(int picture) const { return pictures_.at(static_cast<std::size_t>(picture)).range; }
  void textPut(const std::string& range) { held_.erase(range); }

  static std::optional<std::int32_t> padding(const std::string& member);

 private:
  struct Picture {
    std::string range;
    Size size;
  };
  std::map<std::string, std::vector<int>> held_;
  std::vector<Picture> pictures_;
};

}  // namespace fake
