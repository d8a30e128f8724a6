#pragma once
// stb's decoders, resampler and encoders behind our own types: the one place that includes stb.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pictures/Pixels.h"

namespace pictures {

// The pixels stb decoded, freed by stb when their owner goes.
class DecodedPixels {
 public:
  DecodedPixels(std::uint8_t* data, int width, int height, int channels);
  const PixelView& view() const { return view_; }

 private:
  struct Free {
    void operator()(std::uint8_t* data) const;
  };
  std::unique_ptr<std::uint8_t, Free> data_;
  PixelView view_;
};

// The first frame of a JPEG, PNG, BMP or GIF, with 3 or 4 channels. Throws base::Failure when the
// picture is broken or of a variant stb does not decode, or memory runs out.
DecodedPixels decodePixels(std::span<const std::uint8_t> bytes, int channels);

// Resampled to width x height (a copy when the size is the same), in linear light, alpha weighed in.
Raster resizedPixels(const PixelView& pixels, int width, int height);

// A JPEG file's bytes (alpha left out) and a PNG file's.
std::vector<std::uint8_t> encodeJpeg(const PixelView& pixels, int quality);
std::vector<std::uint8_t> encodePng(const PixelView& pixels);

}  // namespace pictures
