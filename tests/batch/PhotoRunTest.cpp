// Photos in cells, against the recording fake: a further field that names a picture file goes
// into its cell as that picture, fitted into the cell's room, each copy read back; every photo is
// made ready before the first copy, and a list with photos that cannot be is refused whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/Failure.h"
#include "base/Utf.h"
#include "batch/Photos.h"
#include "batch/PrintRun.h"
#include "tests/support/ConnectionTraffic.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"

using automation::Variant;
using testsupport::Lines;

namespace {

// Photos 300 × 400 pixels, ready under /ready/; a name that starts with 缺 names no file.
struct ReadyPhotos : batch::PhotoMaker {
  std::map<std::u16string, int> made;
  batch::ReadyPhoto make(const std::u16string& field) override {
    ++made[field];
    if (field.starts_with(u"缺")) throw base::Failure(u"找不到这个文件");
    return {.file = u"/ready/" + field, .width = 300, .height = 400};
  }
};

// The name's cell beside a photo cell 100 × 150 pt (its row reaching down to the next one),
// a third cell below.
const std::vector<fake::FakeCell> kBadge = {
    {1, 1, u"\r\a", 1, {90, 100, 100, 20}},
    {1, 2, u"\r\a", 1, {190, 100, 100, 20}},
    {2, 1, u"\r\a", 1, {90, 250, 200, 20}},
};

class PhotoRun : public ::testing::Test {
 protected:
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};
  ReadyPhotos photos;
  batch::RunSettings settings{.pause = std::chrono::milliseconds(0)};

  PhotoRun() {
    host.edit1 = u"D:\\工作证.docx";
    host.edit2 = u"1";
    host.edit3 = u"1";
    host.edit4 = u"";
    settings.furtherFields = {{1, 2}, {2, 1}};
    settings.photoMaker = &photos;
    fake::answerFirstTable(word, kBadge);
    word.answer("Doc.tables.Item.Cell.Range.Font.Size", Variant(10));
  }

  std::u16string runFailure() {
    try {
      batch::runBatchPrint(host, settings);
    } catch (const base::Failure& failure) {
      return failure.text();
    }
    return {};
  }

  std::ptrdiff_t count(const std::string& line) const { return std::ranges::count(log, line); }
};

const std::string kCell = "Doc.tables.Item.Cell";

std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

// The photo's cell is emptied and given the picture, embedded, as large as the cell's room holds
// it (100 pt less 5 + 5 pt of margins, 150 pt less the font's descent: 90 × 120), centred; the
// room is measured once; each file made ready once, before the first copy; the read-back asks
// for the picture. A field of the photo column that names no picture stays text.
TEST_F(PhotoRun, APhotoGoesIntoItsCellFittedAndIsReadBack) {
  host.memo = u"张三\t张三.jpg\t技术部\n李四\tphotos/李四.PNG\t\n王五\t张三.jpg\t无照片\n";
  EXPECT_EQ(runFailure(), u"");
  EXPECT_EQ(photos.made, (std::map<std::u16string, int>{{u"张三.jpg", 1}, {u"photos/李四.PNG", 1}}));
  const auto firstPrint = std::ranges::find(log, "call Doc.PrintOut(Background:=bool 0)");
  const auto firstCheck = std::ranges::find(log, "status 状态：正在检查照片 张三.jpg");
  ASSERT_NE(firstCheck, log.end());
  EXPECT_LT(firstCheck, firstPrint);

  const Lines picture = {"get Doc.tables",
                         "call Doc.tables.Item(i4& 1) -> result",
                         "call " + kCell + "(i4& 1, i4& 2) -> result",
                         "get " + kCell + ".Range",
                         "put " + kCell + ".Range.Text = str \"\"",
                         "get " + kCell + ".Range.Duplicate",
                         "call " + kCell + ".Range.Duplicate.Collapse(i4 1)",
                         "get " + kCell + ".Range.InlineShapes",
                         "call " + kCell + ".Range.InlineShapes.AddPicture(FileName:=str \"/ready/张三.jpg\", "
                                           "LinkToFile:=bool 0, SaveWithDocument:=bool -1, Range:=obj " +
                             kCell + ".Range.Duplicate) -> result",
                         "put " + kCell + ".Range.InlineShapes.AddPicture.Width = i4 90",
                         "put " + kCell + ".Range.InlineShapes.AddPicture.Height = i4 120",
                         "get " + kCell + ".Range.ParagraphFormat",
                         "put " + kCell + ".Range.ParagraphFormat.Alignment = i4 1",
                         "put " + kCell + ".Range.ParagraphFormat.LineSpacingRule = i4 0",
                         "put " + kCell + ".Range.ParagraphFormat.SpaceBefore = i4 0",
                         "put " + kCell + ".Range.ParagraphFormat.SpaceAfter = i4 0",
                         "put " + kCell + ".VerticalAlignment = i4 1"};
  const auto put = std::ranges::search(log, picture);
  EXPECT_FALSE(put.empty()) << joined(log);
  // measured once, for the first copy
  EXPECT_EQ(count("get " + kCell + ".LeftPadding"), 1);
  EXPECT_EQ(count("get Doc.ActiveWindow.View"), 1);
  // read back: the cell's text, then its pictures
  const Lines readBack = {"get " + kCell + ".Range",
                          "get " + kCell + ".Range.Text",
                          "get " + kCell + ".Range",
                          "get " + kCell + ".Range.InlineShapes",
                          "get " + kCell + ".Range.InlineShapes.Count",
                          "call " + kCell + ".Range.InlineShapes.Item(i4 1) -> result",
                          "get " + kCell + ".Range.InlineShapes.Item.Width",
                          "get " + kCell + ".Range.InlineShapes.Item.Height"};
  EXPECT_FALSE(std::ranges::search(log, readBack).empty()) << joined(log);
  EXPECT_EQ(count("put " + kCell + ".Range.Text = str \"技术部\""), 1);
  EXPECT_EQ(count("put " + kCell + ".Range.Text = str \"无照片\""), 1);
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& l) { return l.find(".AddPicture(") != std::string::npos; }),
            3);
  EXPECT_EQ(count("call Doc.PrintOut(Background:=bool 0)"), 3);
}

// Photos that cannot be made ready stop the run before Word prints anything: the first five are
// named with their lines, the others counted.
TEST_F(PhotoRun, PhotosThatCannotBeUsedAreRefusedTogetherBeforeTheFirstCopy) {
  std::u16string memo;
  for (int i = 1; i <= 7; ++i) memo += u"人" + base::fromUtf8(std::to_string(i)) + u"\t缺" + base::fromUtf8(std::to_string(i)) + u".jpg\n";
  host.memo = u"张三\t张三.jpg\n" + memo;
  EXPECT_EQ(runFailure(),
            u"名单中有 7 张照片无法使用，没有打印任何一份：\n"
            u"第 2 行（人1）的“缺1.jpg”：找不到这个文件\n第 3 行（人2）的“缺2.jpg”：找不到这个文件\n"
            u"第 4 行（人3）的“缺3.jpg”：找不到这个文件\n第 5 行（人4）的“缺4.jpg”：找不到这个文件\n"
            u"第 6 行（人5）的“缺5.jpg”：找不到这个文件\n……另有 2 张\n"
            u"请改正名单中的照片文件名，或把照片放到照片文件夹中，再开始打印");
  EXPECT_EQ(count("call Doc.PrintOut(Background:=bool 0)"), 0);
  EXPECT_EQ(word.liveObjects(), 0);

  // From a later name on, only the lines printed are checked.
  host.memo = u"张三\t张三.jpg\n李四\t缺.jpg\n王五\t张三.jpg\n";
  settings.firstName = 3;
  EXPECT_EQ(runFailure(), u"");
}

// A line changed while the run is under way has its photo made ready when its copy comes: one that
// cannot be stops the run there, as any failure does, saying where to go on from.
TEST_F(PhotoRun, APhotoThatCannotBeUsedMidRunStopsTheRunWhereItIs) {
  host.memo = u"张三\t张三.jpg\n李四\t李四.jpg\n";
  host.onPump = [&](int) { host.memo = u"张三\t张三.jpg\n李四\t缺.jpg\n"; };
  EXPECT_EQ(runFailure(), u"照片“缺.jpg”无法使用：找不到这个文件。请改正名单中的这一行");
  EXPECT_EQ(count("call Doc.PrintOut(Background:=bool 0)"), 1);
  EXPECT_EQ(host.status, u"状态：打印李四时出错，已打印 1 份；从第 2 个姓名继续");
  EXPECT_EQ(word.liveObjects(), 0);
}

// A copy whose cell Word holds without the picture, or with text beside it, is held back.
TEST_F(PhotoRun, ACellWordHoldsWithoutThePictureHoldsTheCopyBack) {
  host.memo = u"张三\t张三.jpg\n";
  word.answer(kCell + ".Range.InlineShapes.Count", Variant(0));
  EXPECT_EQ(runFailure(),
            u"第 1 份（张三）没有打印：第 1 行第 2 列应当只有照片“张三.jpg”，Word 中读出的却是 0 张图片。"
            u"请检查模板中的这个单元格和名单中的这一行，改正后从第 1 个姓名继续");
  EXPECT_EQ(count("call Doc.PrintOut(Background:=bool 0)"), 0);
}

// A placeholder whose field names a photo gives way to it, as high as the placeholder's font
// (12 pt: 300 × 400 pixels as 9 × 12 pt), the picture's own range read back; the next copy's
// text goes where the picture stood. With the boxes empty no cell is measured.
TEST_F(PhotoRun, APhotosPlaceholderGivesWayToThePictureAsHighAsItsFont) {
  host.edit2 = u"";
  host.edit3 = u"";
  settings.furtherFields.clear();
  settings.headerRow = true;
  word.answer("Doc.Tables.Count", Variant(0));
  word.stories({{1, u"兹授予{{1}}\r"}, {5, u"{{照片}}\r"}});
  host.memo = u"姓名\t照片\n张三\t张三.jpg\n李四\t没有照片\n";
  std::vector<std::u16string> boxes;
  struct Boxes : batch::CopyOutput {
    fake::FakeWordServer* word;
    std::vector<std::u16string>* texts;
    void output(TqozWord&, const batch::CopyRecord&) override { texts->push_back(word->storyText(5)); }
  } output;
  output.word = &word;
  output.texts = &boxes;
  settings.output = &output;
  EXPECT_EQ(runFailure(), u"");
  EXPECT_EQ(boxes, (std::vector<std::u16string>{u"\r", u"没有照片\r"}));
  const std::string site = "Doc.StoryRanges.Item.Duplicate.Duplicate", shape = site + ".InlineShapes.AddPicture";
  const Lines put = {"get " + site + ".Font",
                     "get " + site + ".Font.Size",
                     "put " + site + ".Text = str \"\"",
                     "get " + site + ".Duplicate",
                     "call " + site + ".Duplicate.Collapse(i4 1)",
                     "get " + site + ".InlineShapes",
                     "call " + shape + "(FileName:=str \"/ready/张三.jpg\", LinkToFile:=bool 0, SaveWithDocument:=bool -1, "
                                       "Range:=obj " + site + ".Duplicate) -> result",
                     "put " + shape + ".Width = i4 9",
                     "put " + shape + ".Height = i4 12",
                     "get " + shape + ".Range"};
  EXPECT_FALSE(std::ranges::search(log, put).empty()) << joined(log);
  // read back after the name's placeholder: the picture's range's text, then its pictures
  const Lines readBack = {"get " + site + ".Text",
                          "get " + shape + ".Range.Text",
                          "get " + shape + ".Range.InlineShapes",
                          "get " + shape + ".Range.InlineShapes.Count",
                          "call " + shape + ".Range.InlineShapes.Item(i4 1) -> result",
                          "get " + shape + ".Range.InlineShapes.Item.Width",
                          "get " + shape + ".Range.InlineShapes.Item.Height"};
  EXPECT_FALSE(std::ranges::search(log, readBack).empty()) << joined(log);
  EXPECT_EQ(count("put " + shape + ".Range.Text = str \"没有照片\""), 1);
  EXPECT_EQ(count("get Doc.ActiveWindow.View"), 0);
  EXPECT_EQ(photos.made, (std::map<std::u16string, int>{{u"张三.jpg", 1}}));

  // Word holding text beside the picture holds the copy back.
  word.answer(shape + ".Range.Text", Variant(u"/多余"));
  EXPECT_EQ(runFailure(),
            u"第 1 份（张三）没有打印：文本框中的“{{照片}}”应当只有照片“张三.jpg”，Word 中读出的却是 1 张图片和文字“/多余”。"
            u"请检查模板中的这个占位符和名单中的这一行，改正后从第 1 个姓名继续");
}

TEST(PhotoFit, TheLargestSizeOfThePhotosShapeTheRoomHolds) {
  const struct {
    batch::PageBox room;
    std::int32_t width, height;
    word::PictureSize fitted;
  } cases[] = {
      {{0, 0, 90, 120}, 300, 400, {90, 120}},    // the same shape
      {{0, 0, 90, 200}, 300, 400, {90, 120}},    // a tall room: the width holds it
      {{0, 0, 300, 120}, 300, 400, {90, 120}},   // a wide one: the height does
      {{0, 0, 90, 120}, 4000, 3000, {90, 67}},   // a landscape photo in a portrait cell
      {{0, 0, 90, 120}, 30, 40, {90, 120}},      // a small one grows to the room
      {{0, 0, 0, 120}, 300, 400, {1, 1}},        // no room: a dot, never nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch::fittedInto(c.room, {.file = u"x", .width = c.width, .height = c.height}), c.fitted)
        << c.room.width << "x" << c.room.height << " " << c.width << "x" << c.height;
  }
}
