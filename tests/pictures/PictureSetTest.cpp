// A run's set of copies: one per source however it is spelt, named as the list names them, in a
// folder that goes with the set.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "pictures/PictureNames.h"
#include "pictures/PictureSet.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/FailureText.h"

namespace {

namespace fs = std::filesystem;
using namespace picturetest;

std::size_t filesIn(const fs::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// The list in 名单/, its pictures beside it in 照片/ and in the list's own folder.
class PictureSet : public ::testing::Test {
 protected:
  PictureSet() {
    fs::create_directories(list);
    fs::create_directories(photos);
    writeBytes(list / pathOf(u"张三.jpg"), jpegOf(quarters(80, 60, 3), 6));
    writeBytes(photos / pathOf(u"李四.png"), pngOf(quarters(30, 20, 4)));
  }

  files::TempFolder temp{"pictures-test"};
  const fs::path list = temp.path() / pathOf(u"名单");
  const fs::path photos = temp.path() / pathOf(u"照片");
};

TEST_F(PictureSet, TheListsValuesNameFilesInChineseAndAboveItsFolder) {
  struct Case {
    std::u16string value;
    int width, height;
  };
  const Case cases[] = {
      {u"张三.jpg", 60, 80},
      {u" ../照片/李四.png ", 30, 20},
      {u"../名单/./张三.jpg", 60, 80},
  };
  pictures::PictureSet set;
  for (const auto& c : cases) {
    const auto& copy = set.prepare(pictures::picturePath(c.value, list));
    EXPECT_EQ(copy.width, c.width) << base::toUtf8(c.value);
    EXPECT_EQ(copy.height, c.height) << base::toUtf8(c.value);
    EXPECT_TRUE(fs::is_regular_file(copy.path)) << base::toUtf8(c.value);
  }
}

TEST_F(PictureSet, PreparesEachSourceOnceAndRemovesItsFolderWhenItGoes) {
  std::optional<pictures::PictureSet> set(std::in_place);
  const fs::path folder = set->folder();
  const auto& first = set->prepare(list / pathOf(u"张三.jpg"));
  const auto& again = set->prepare(photos / ".." / pathOf(u"名单") / pathOf(u"张三.jpg"));
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(first.path.parent_path(), folder);
  EXPECT_EQ(filesIn(folder), 1u);

  const auto& other = set->prepare(photos / pathOf(u"李四.png"));
  EXPECT_NE(other.path, first.path);
  EXPECT_EQ(filesIn(folder), 2u);

  // A refusal is no copy, and is given again when asked again.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(testsupport::failureText([&] { set->prepare(list / "missing.jpg"); }), u"找不到这个文件");
  }
  EXPECT_EQ(filesIn(folder), 2u);

  set.reset();
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
