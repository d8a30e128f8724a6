#pragma once
// A page drawn as pixels: rows from the top, four bytes a pixel (blue, green, red, unused).

#include <cstdint>
#include <vector>

namespace cli {

struct PagePixels {
  std::uint32_t width = 0, height = 0;
  double dotsPerInch = 0;
  std::vector<std::uint8_t> bgrx;  // width * height * 4 bytes
};

}  // namespace cli
