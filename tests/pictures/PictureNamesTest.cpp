// Which values of a list name a picture, and the file they name.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "pictures/PictureNames.h"
#include "tests/pictures/PictureFixtures.h"

namespace {

namespace fs = std::filesystem;
using picturetest::pathOf;
using picturetest::textOf;

TEST(NamesPicture, EndsInAPictureExtensionInAnyCase) {
  struct Case {
    std::u16string value;
    bool names;
  };
  const Case cases[] = {
      {u"张三.jpg", true},
      {u"photos/li.JPEG", true},
      {u"  王五.Png\u3000", true},
      {u"\tscan.bmp\r\n", true},
      {u"a.GiF", true},
      {u"D:\\照片\\赵六.jPg", true},
      {u"张三", false},
      {u"", false},
      {u"   ", false},
      {u".jpg", false},
      {u"jpg", false},
      {u"a.jpg.txt", false},
      {u"a.jpe", false},
      {u"a.tif", false},
      {u"a.webp", false},
      {u"a. jpg", false},
      {u"a.ｊｐｇ", false},  // full-width letters are no extension
  };
  for (const auto& c : cases) EXPECT_EQ(pictures::namesPicture(c.value), c.names) << base::toUtf8(c.value);
}

TEST(PicturePath, RelativeFromTheListsFolderAbsoluteAsItStands) {
  const fs::path root = fs::temp_directory_path().root_path();
  const fs::path folder = root / pathOf(u"名单") / "2024";
  const fs::path elsewhere = root / pathOf(u"相册") / pathOf(u"张三.jpg");
  struct Case {
    std::u16string value;
    fs::path path;
  };
  const Case cases[] = {
      {u"张三.jpg", folder / pathOf(u"张三.jpg")},
      {u"  photos/li.png\u3000", folder / "photos" / "li.png"},
      {u"../照片/王五.gif", root / pathOf(u"名单") / pathOf(u"照片") / pathOf(u"王五.gif")},
      {u"./a/./b/../c.bmp", folder / "a" / "c.bmp"},
      {textOf(elsewhere), elsewhere},
      {u" " + textOf(root / pathOf(u"相册") / "x" / ".." / pathOf(u"张三.jpg")), elsewhere},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pictures::picturePath(c.value, folder), c.path) << base::toUtf8(c.value);
  }
}

}  // namespace
