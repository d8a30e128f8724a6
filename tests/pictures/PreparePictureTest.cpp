// Copies made upright and small from each kind of picture, and the refusals of what cannot be one.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "pictures/PictureLimits.h"
#include "pictures/PreparePicture.h"
#include "pictures/StbCodec.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/FailureText.h"

namespace {

namespace fs = std::filesystem;
using namespace picturetest;
using testsupport::failureText;

class PreparePicture : public ::testing::Test {
 protected:
  // The copy of a file holding bytes, with the pixels it decodes to.
  pictures::PreparedPicture prepare(const std::u16string& name, const Bytes& bytes,
                                    int longSide = pictures::kDefaultLongSide) {
    const fs::path source = folder.path() / pathOf(name);
    writeBytes(source, bytes);
    return pictures::preparePicture(source, folder.path() / ("copy-" + std::to_string(++copies)), longSide);
  }

  static pictures::DecodedPixels decoded(const pictures::PreparedPicture& copy) {
    return pictures::decodePixels(readBytes(copy.path), 4);
  }

  files::TempFolder folder{"pictures-test"};
  int copies = 0;
};

TEST_F(PreparePicture, EachKindBecomesAJpegOrWithTransparencyAPng) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string extension;
    Corners corners;
  };
  const Corners clearRed{kClear, kGreen, kBlue, kWhite};
  const Case cases[] = {
      {"a JPEG", jpegOf(quarters(40, 30, 3)), ".jpg", kStored},
      {"a PNG", pngOf(quarters(40, 30, 3)), ".jpg", kStored},
      {"a PNG with alpha, all opaque", pngOf(quarters(40, 30, 4)), ".jpg", kStored},
      {"a PNG with a transparent quarter", pngOf(quarters(40, 30, 4, clearRed)), ".png", clearRed},
      {"a BMP", bmpOf(quarters(40, 30, 3)), ".jpg", kStored},
      {"a GIF", gifOf(40, 30), ".jpg", kStored},
      {"a GIF with a transparent colour", gifOf(40, 30, true), ".png", clearRed},
  };
  for (const auto& c : cases) {
    const auto copy = prepare(u"picture", c.bytes);
    EXPECT_EQ(copy.path.extension().string(), c.extension) << c.name;
    EXPECT_EQ(copy.width, 40) << c.name;
    EXPECT_EQ(copy.height, 30) << c.name;
    const auto pixels = decoded(copy);
    EXPECT_EQ(pixels.view().width, 40) << c.name;
    EXPECT_EQ(pixels.view().height, 30) << c.name;
    EXPECT_PRED2(sameColours, cornersOf(pixels.view()), c.corners) << c.name << ": " << describe(cornersOf(pixels.view()));
  }
}

TEST_F(PreparePicture, TheKindIsTheContentsNotTheName) {
  const auto copy = prepare(u"其实是.png", jpegOf(quarters(8, 6, 3)));
  EXPECT_EQ(copy.path.extension().string(), ".jpg");
  EXPECT_EQ(copy.width, 8);
}

// Each orientation in both byte orders; the stored picture is red, green / blue, white.
TEST_F(PreparePicture, TurnsAndMirrorsAsTheExifOrientationSays) {
  struct Case {
    int orientation;
    Corners shown;
  };
  const Case cases[] = {
      {1, {kRed, kGreen, kBlue, kWhite}}, {2, {kGreen, kRed, kWhite, kBlue}}, {3, {kWhite, kBlue, kGreen, kRed}},
      {4, {kBlue, kWhite, kRed, kGreen}}, {5, {kRed, kBlue, kGreen, kWhite}}, {6, {kBlue, kRed, kWhite, kGreen}},
      {7, {kWhite, kGreen, kBlue, kRed}}, {8, {kGreen, kWhite, kRed, kBlue}},
  };
  for (const auto& c : cases) {
    for (const bool little : {true, false}) {
      const std::string name = "orientation " + std::to_string(c.orientation) + (little ? " II" : " MM");
      const auto copy = prepare(u"photo.jpg", jpegOf(quarters(64, 48, 3), c.orientation, little));
      const bool turned = c.orientation >= 5;
      EXPECT_EQ(copy.width, turned ? 48 : 64) << name;
      EXPECT_EQ(copy.height, turned ? 64 : 48) << name;
      const auto pixels = decoded(copy);
      EXPECT_EQ(pixels.view().width, copy.width) << name;
      EXPECT_PRED2(sameColours, cornersOf(pixels.view()), c.shown) << name << ": " << describe(cornersOf(pixels.view()));
    }
  }
}

TEST_F(PreparePicture, ACameraPhotoComesOutUprightWithItsLongSideAtTheLimit) {
  const auto copy = prepare(u"IMG_0001.JPG", jpegOf(quarters(4000, 3000, 3), 6));
  EXPECT_EQ(copy.path.extension().string(), ".jpg");
  EXPECT_EQ(copy.width, 1200);
  EXPECT_EQ(copy.height, 1600);
  const auto pixels = decoded(copy);
  EXPECT_EQ(pixels.view().width, 1200);
  EXPECT_EQ(pixels.view().height, 1600);
  EXPECT_PRED2(sameColours, cornersOf(pixels.view()), (Corners{kBlue, kRed, kWhite, kGreen}));
}

TEST_F(PreparePicture, ScalesDownToTheLongSideGivenNeverUp) {
  struct Case {
    int width, height, longSide, copyWidth, copyHeight;
  };
  const Case cases[] = {
      {400, 200, 100, 100, 50},
      {200, 400, 100, 50, 100},
      {3, 1000, 100, 1, 100},
      {40, 30, 100, 40, 30},
  };
  for (const auto& c : cases) {
    const auto copy = prepare(u"picture.png", pngOf(quarters(c.width, c.height, 4)), c.longSide);
    EXPECT_EQ(copy.width, c.copyWidth) << c.width << " x " << c.height;
    EXPECT_EQ(copy.height, c.copyHeight) << c.width << " x " << c.height;
    EXPECT_EQ(decoded(copy).view().width, c.copyWidth) << c.width << " x " << c.height;
  }
}

TEST_F(PreparePicture, RefusesAFileThatCannotBeAPictureWithItsReason) {
  const fs::path root = folder.path();
  fs::create_directory(root / pathOf(u"照片.jpg"));
  writeBytes(root / "empty.jpg", {});
  const std::string text = "姓名,照片\n张三,张三.jpg\n";
  writeBytes(root / "list.jpg", Bytes(text.begin(), text.end()));
  const Bytes png = pngOf(noise(64, 64));
  writeBytes(root / "cut.png", Bytes(png.begin(), png.begin() + png.size() / 2));
  writeBytes(root / "bomb.png", pngHeaderOnly(30000, 30000));
  writeBytes(root / "rle.bmp", bmpOf(quarters(4, 4, 3), 1));
  writeBytes(root / "large.jpg", {0xFF, 0xD8, 0xFF});
  fs::resize_file(root / "large.jpg", pictures::kMaxFileBytes + 1);

  struct Case {
    std::u16string name;
    std::u16string failure;
  };
  const Case cases[] = {
      {u"missing.jpg", u"找不到这个文件"},
      {u"照片.jpg", u"这是一个文件夹，不是图片"},
      {u"empty.jpg", u"文件是空的，不是图片"},
      {u"list.jpg", u"不是图片文件（文件内容不是 JPEG、PNG、BMP 或 GIF）"},
      {u"cut.png", u"图片不完整或已损坏"},
      {u"bomb.png", u"图片太大（30000 × 30000 像素，最多 5000 万像素），请先把它缩小"},
      {u"rle.bmp", u"不支持这种图片的格式，请把它另存为普通的 JPEG 或 PNG"},
      {u"large.jpg", u"文件太大（40.1 MB，最多 40 MB），请先把图片缩小或压缩"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureText([&] { pictures::preparePicture(root / pathOf(c.name), root / "copy"); }), c.failure)
        << base::toUtf8(c.name);
  }
  EXPECT_FALSE(fs::exists(root / "copy.jpg"));
  EXPECT_FALSE(fs::exists(root / "copy.png"));
}

}  // namespace
