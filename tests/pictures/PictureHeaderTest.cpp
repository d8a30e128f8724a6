// What readPictureHeader reads from a header alone: the kind by its signature, the stored size, the
// EXIF orientation and whether transparency is possible.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/PictureHeader.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/FailureText.h"

namespace {

using namespace picturetest;
using pictures::PictureKind;
using testsupport::failureText;

// SOI, the segments given, a frame header of width x height (baseline unless another frame
// marker is given), and nothing after it.
Bytes jpegHeader(const Bytes& segments, unsigned width, unsigned height, std::uint8_t frameMarker = 0xC0) {
  Bytes bytes{0xFF, 0xD8};
  bytes.insert(bytes.end(), segments.begin(), segments.end());
  const Bytes frame = segment(frameMarker, {8, std::uint8_t(height >> 8), std::uint8_t(height),
                                            std::uint8_t(width >> 8), std::uint8_t(width), 1, 1, 0x11, 0});
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

Bytes concat(std::initializer_list<Bytes> pieces) {
  Bytes bytes;
  for (const Bytes& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

TEST(ReadPictureHeader, ReadsKindSizeOrientationAndTransparencyFromTheHeader) {
  const Bytes xmp = segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e'});
  Bytes badType = exifPayload(6, true);
  badType[6 + 8 + 2 + 12 + 2] = 4;  // the orientation entry's type: LONG, not SHORT
  struct Case {
    const char* name;
    Bytes bytes;
    PictureKind kind;
    int width, height, orientation;
    bool transparent;
  };
  const Case cases[] = {
      {"JPEG without EXIF", jpegHeader({}, 640, 480), PictureKind::Jpeg, 640, 480, 1, false},
      {"JPEG, EXIF little-endian", jpegHeader(segment(0xE1, exifPayload(6, true)), 640, 480), PictureKind::Jpeg, 640,
       480, 6, false},
      {"JPEG, EXIF big-endian", jpegHeader(segment(0xE1, exifPayload(8, false)), 640, 480), PictureKind::Jpeg, 640, 480,
       8, false},
      {"JPEG, XMP before EXIF", jpegHeader(concat({xmp, segment(0xE1, exifPayload(3, false))}), 4, 3),
       PictureKind::Jpeg, 4, 3, 3, false},
      {"JPEG, orientation out of range", jpegHeader(segment(0xE1, exifPayload(9, true)), 4, 3), PictureKind::Jpeg, 4, 3,
       1, false},
      {"JPEG, orientation of the wrong type", jpegHeader(segment(0xE1, badType), 4, 3), PictureKind::Jpeg, 4, 3, 1,
       false},
      {"JPEG, fill bytes and a comment", jpegHeader(concat({{0xFF, 0xFF}, segment(0xFE, {'h', 'i'})}), 4, 3),
       PictureKind::Jpeg, 4, 3, 1, false},
      {"JPEG, progressive", jpegHeader({}, 4, 3, 0xC2), PictureKind::Jpeg, 4, 3, 1, false},
      {"PNG, RGB", pngOf(quarters(6, 4, 3)), PictureKind::Png, 6, 4, 1, false},
      {"PNG, RGBA", pngOf(quarters(6, 4, 4)), PictureKind::Png, 6, 4, 1, true},
      {"PNG of 30000 x 2", pngHeaderOnly(30000, 2), PictureKind::Png, 30000, 2, 1, false},
      {"BMP, 24 bits", bmpOf(quarters(6, 4, 3)), PictureKind::Bmp, 6, 4, 1, false},
      {"GIF", gifOf(6, 4), PictureKind::Gif, 6, 4, 1, true},
  };
  for (const auto& c : cases) {
    const pictures::PictureHeader header = pictures::readPictureHeader(c.bytes);
    EXPECT_EQ(header.kind, c.kind) << c.name;
    EXPECT_EQ(header.width, c.width) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
    EXPECT_EQ(header.orientation, c.orientation) << c.name;
    EXPECT_EQ(header.mayBeTransparent, c.transparent) << c.name;
  }
}

TEST(ReadPictureHeader, RefusesWhatIsNoPictureIsBrokenOrAnnouncesTooManyPixels) {
  const std::u16string notAPicture = u"不是图片文件（文件内容不是 JPEG、PNG、BMP 或 GIF）";
  const std::u16string damaged = u"图片不完整或已损坏";
  const std::string text = "张三,李四\n";
  Bytes png = pngOf(quarters(6, 4, 3));
  struct Case {
    const char* name;
    Bytes bytes;
    std::u16string failure;
  };
  const Case cases[] = {
      {"a text", Bytes(text.begin(), text.end()), notAPicture},
      {"a text that begins with BM",
       {'B', 'M', 'W', ' ', 'X', '5', ' ', 'o', 'w', 'n', 'e', 'r', 's', ' ', 'l', 'i', 's', 't', '\n'},
       notAPicture},
      {"half a signature", {0x89, 'P', 'N'}, notAPicture},
      {"a JPEG's start only", {0xFF, 0xD8, 0xFF}, damaged},
      {"a JPEG cut in its first segment", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'}, damaged},
      {"a JPEG with no frame before its scan", concat({{0xFF, 0xD8}, segment(0xDA, {1, 1, 0, 0, 63, 0})}), damaged},
      {"a JPEG of height 0", jpegHeader({}, 640, 0), damaged},
      {"a JPEG with garbage between segments", concat({{0xFF, 0xD8}, segment(0xFE, {}), {0x00}}), damaged},
      {"an arithmetic-coded JPEG", jpegHeader({}, 4, 3, 0xC9), u"不支持这种图片的格式，请把它另存为普通的 JPEG 或 PNG"},
      {"a PNG cut in its IHDR", Bytes(png.begin(), png.begin() + 20), damaged},
      {"a PNG of width 0", pngHeaderOnly(0, 10), damaged},
      {"a GIF of no height", {'G', 'I', 'F', '8', '9', 'a', 10, 0, 0, 0}, damaged},
      {"a PNG of 30000 x 30000", pngHeaderOnly(30000, 30000),
       u"图片太大（30000 × 30000 像素，最多 5000 万像素），请先把它缩小"},
      {"a GIF of 65535 x 65535",
       {'G', 'I', 'F', '8', '7', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0},
       u"图片太大（65535 × 65535 像素，最多 5000 万像素），请先把它缩小"},
      // The sides as the photo is shown, turned a quarter.
      {"a JPEG of 20000 x 3000 to be turned", jpegHeader(segment(0xE1, exifPayload(6, true)), 20000, 3000),
       u"图片太大（3000 × 20000 像素，最多 5000 万像素），请先把它缩小"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureText([&] { pictures::readPictureHeader(c.bytes); }), c.failure) << c.name;
  }
}

}  // namespace
