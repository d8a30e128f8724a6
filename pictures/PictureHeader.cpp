#include "pictures/PictureHeader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/Failure.h"
#include "base/Utf.h"
#include "pictures/ByteOrder.h"
#include "pictures/JpegHeader.h"
#include "pictures/PictureFailures.h"
#include "pictures/PictureLimits.h"

namespace pictures {

namespace {

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Widths and heights a header may give: positive, and within an int.
int side(std::uint32_t value) {
  if (value == 0 || value > 0x7FFFFFFF) throw damagedPicture();
  return static_cast<int>(value);
}

PictureHeader readPng(Bytes bytes) {
  // The first chunk is IHDR: length 13, then width, height, bit depth and colour type.
  if (!holds(bytes, 8, 26) || be32(bytes, 8) != 13 || !startsWith(bytes.subspan(12), {'I', 'H', 'D', 'R'})) {
    throw damagedPicture();
  }
  PictureHeader header{PictureKind::Png, side(be32(bytes, 16)), side(be32(bytes, 20))};
  const std::uint8_t colourType = bytes[25];
  header.mayBeTransparent = colourType == 4 || colourType == 6;
  // Other colour types are transparent through a tRNS chunk, which comes before the first IDAT.
  for (std::size_t at = 8; !header.mayBeTransparent && holds(bytes, at, 8);) {
    const Bytes type = bytes.subspan(at + 4, 4);
    if (startsWith(type, {'I', 'D', 'A', 'T'})) break;
    header.mayBeTransparent = startsWith(type, {'t', 'R', 'N', 'S'});
    at += 12 + std::size_t{be32(bytes, at)};
  }
  return header;
}

PictureHeader readGif(Bytes bytes) {
  // The logical screen, which the first frame is drawn on.
  if (!holds(bytes, 6, 4)) throw damagedPicture();
  return {PictureKind::Gif, side(le16(bytes, 6)), side(le16(bytes, 8)), 1, true};
}

// The DIB header's sizes that BMP files use: CORE, INFO, the two Adobe ones, V4 and V5.
bool isDibHeaderSize(std::uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

PictureHeader readBmp(Bytes bytes) {
  const std::uint32_t dibSize = le32(bytes, 14);
  if (dibSize == 12) {
    if (!holds(bytes, 14, 12)) throw damagedPicture();
    return {PictureKind::Bmp, side(le16(bytes, 18)), side(le16(bytes, 20))};
  }
  if (!holds(bytes, 14, 16)) throw damagedPicture();
  // A negative height is a picture stored top row first.
  const auto height = static_cast<std::int32_t>(le32(bytes, 22));
  if (height == INT32_MIN) throw damagedPicture();
  PictureHeader header{PictureKind::Bmp, side(le32(bytes, 18)),
                       side(static_cast<std::uint32_t>(height < 0 ? -height : height))};
  header.mayBeTransparent = le16(bytes, 28) == 32;
  return header;
}

std::u16string number(std::uint64_t value) { return base::fromUtf8(std::to_string(value)); }

}  // namespace

PictureHeader readPictureHeader(std::span<const std::uint8_t> bytes) {
  PictureHeader header;
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) {
    const JpegHeader jpeg = readJpegHeader(bytes);
    header = {PictureKind::Jpeg, jpeg.width, jpeg.height, jpeg.orientation};
  } else if (startsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
    header = readPng(bytes);
  } else if (startsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || startsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
    header = readGif(bytes);
  } else if (startsWith(bytes, {'B', 'M'}) && holds(bytes, 14, 4) && isDibHeaderSize(le32(bytes, 14))) {
    // "BM" alone begins many a text; the DIB header's size makes it a bitmap's.
    header = readBmp(bytes);
  } else {
    throw notAPicture();
  }

  const std::uint64_t pixels = std::uint64_t(header.width) * std::uint64_t(header.height);
  if (pixels > kMaxPixels) {
    // In the sides the user sees, turned as the picture is shown.
    const bool turned = header.orientation >= 5;
    throw base::Failure(u"图片太大（" + number(turned ? header.height : header.width) + u" × " +
                        number(turned ? header.width : header.height) + u" 像素，最多 " + number(kMaxPixels / 10'000) +
                        u" 万像素），请先把它缩小");
  }
  return header;
}

}  // namespace pictures
