#pragma once
// The copy of a picture that is embedded: upright, no larger than it needs to be on a page, a
// JPEG, or a PNG when it has transparency.

#include <filesystem>

#include "pictures/PictureLimits.h"

namespace pictures {

struct PreparedPicture {
  std::filesystem::path path;  // the copy
  int width = 0;               // in pixels, upright and scaled
  int height = 0;
};

// Reads, checks and decodes source, turns it as its EXIF orientation says, scales it down so that
// its long side is at most longSide pixels (never up) and writes it to copy with ".jpg" or ".png"
// added; copy lies in a folder the caller owns. Throws base::Failure with the reason the picture
// is refused, or the copy could not be written.
PreparedPicture preparePicture(const std::filesystem::path& source, const std::filesystem::path& copy,
                               int longSide = kDefaultLongSide);

}  // namespace pictures
