#pragma once
// What a picture file's first bytes tell before anything is decoded: its kind, by its signature
// rather than its name, its size, its EXIF orientation and whether it may hold transparency.

#include <cstdint>
#include <span>

namespace pictures {

enum class PictureKind { Jpeg, Png, Bmp, Gif };

struct PictureHeader {
  PictureKind kind = PictureKind::Jpeg;
  int width = 0;  // as stored, before the orientation is applied
  int height = 0;
  int orientation = 1;            // EXIF's 1 to 8; 1 for all but a JPEG that says otherwise
  bool mayBeTransparent = false;  // an alpha channel, a transparent colour or GIF's transparent index
};

// Throws base::Failure for bytes of no known kind, a header cut short or broken, and a picture of
// more than kMaxPixels: a few bytes can announce gigabytes of pixels.
PictureHeader readPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace pictures
