#pragma once
// Pictures of a page for the tests: an EMF as Word hands one back, made with GDI, and a PNG
// file read back into pixels with WIC.

#include <cstdint>
#include <optional>
#include <vector>

namespace wintest {

// An EMF whose frame is width x height millimetres, its left half a black filled rectangle and
// its right half nothing at all.
std::vector<std::uint8_t> halfBlackEmf(int widthMm, int heightMm);

struct DecodedPng {
  std::uint32_t width = 0, height = 0;
  double dpiX = 0, dpiY = 0;
  std::vector<std::uint8_t> bgrx;  // rows from the top, four bytes a pixel

  // Blue, green and red of the pixel at x, y: the darkest of the three and the lightest.
  std::uint8_t darkest(std::uint32_t x, std::uint32_t y) const;
  std::uint8_t lightest(std::uint32_t x, std::uint32_t y) const;
};

// Nothing when WIC does not read the bytes as a PNG file. COM must be open on the thread.
std::optional<DecodedPng> decodePng(const std::vector<std::uint8_t>& png);

}  // namespace wintest
