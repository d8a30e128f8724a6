#pragma once
// A picture's pixels: rows top to bottom without padding, 3 bytes (RGB) or 4 (RGBA) each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

struct PixelView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;

  const std::uint8_t* at(int x, int y) const {
    return data + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels);
  }
};

struct Raster {
  Raster(int width, int height, int channels)
      : width(width), height(height), channels(channels), pixels(std::size_t(width) * height * channels) {}

  int width;
  int height;
  int channels;
  std::vector<std::uint8_t> pixels;

  PixelView view() const { return {pixels.data(), width, height, channels}; }
  std::uint8_t* at(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * channels; }
};

// Whether any pixel is less than opaque; pixels without alpha never are.
inline bool hasTransparency(PixelView view) {
  if (view.channels != 4) return false;
  const std::size_t size = std::size_t(view.width) * view.height * 4;
  for (std::size_t i = 3; i < size; i += 4) {
    if (view.data[i] != 0xFF) return true;
  }
  return false;
}

}  // namespace pictures
