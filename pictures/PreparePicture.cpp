#include "pictures/PreparePicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pictures/Orientation.h"
#include "pictures/PictureFailures.h"
#include "pictures/PictureFile.h"
#include "pictures/PictureHeader.h"
#include "pictures/StbCodec.h"

namespace pictures {

namespace {

// The sides scaled so that the long one is longSide, the short one in proportion.
std::pair<int, int> scaledSize(int width, int height, int longSide) {
  const int longest = std::max(width, height);
  if (longest <= longSide) return {width, height};
  const auto scale = [&](int side) {
    return std::max(1, static_cast<int>((std::int64_t(side) * longSide + longest / 2) / longest));
  };
  return {scale(width), scale(height)};
}

struct Scaled {
  Raster pixels;
  int orientation;
  bool transparent;
};

// Only the file's bytes and then the decoded pixels are held here, each let go as soon as what
// comes from it is made: the small copy is what outlives this.
Scaled decodeScaled(const std::filesystem::path& source, int longSide) {
  std::vector<std::uint8_t> bytes = readPictureFile(source);
  const PictureHeader header = readPictureHeader(bytes);
  const DecodedPixels decoded = decodePixels(bytes, header.mayBeTransparent ? 4 : 3);
  std::vector<std::uint8_t>().swap(bytes);
  const PixelView& view = decoded.view();
  if (view.width != header.width || view.height != header.height) throw damagedPicture();
  const auto [width, height] = scaledSize(view.width, view.height, longSide);
  return {resizedPixels(view, width, height), header.orientation, hasTransparency(view)};
}

}  // namespace

PreparedPicture preparePicture(const std::filesystem::path& source, const std::filesystem::path& copy, int longSide) {
  Scaled scaled = decodeScaled(source, longSide);
  if (scaled.orientation != 1) scaled.pixels = upright(scaled.pixels.view(), scaled.orientation);
  const PixelView view = scaled.pixels.view();
  std::filesystem::path path = copy;
  path += scaled.transparent ? ".png" : ".jpg";
  writeCopyFile(path, scaled.transparent ? encodePng(view) : encodeJpeg(view, kJpegQuality));
  return {path, view.width, view.height};
}

}  // namespace pictures
