// Photos in a copy: a picture embedded as a character in a table cell or at a placeholder, sized
// to fit, as the print run sends it (Range.InlineShapes.AddPicture, InlineShape.Width/Height,
// the range's ParagraphFormat, the cell's VerticalAlignment and paddings), on the real office
// and checked on the exported PDF: the picture there once, at its size, inside its cell.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/FailureText.h"
#include "tests/wordserver/FileOpens.h"
#include "tests/wordserver/PdfPictures.h"
#include "tests/wordserver/PdfWords.h"
#include "tests/wordserver/PhotoTable.h"
#include "tests/wordserver/StoryWalk.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/automation/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;
using automation::Arguments;
using automation::Variant;
using base::fromUtf8;
using base::toUtf8;
using testsupport::failureText;
using namespace wordservertest;

constexpr double kSlack = 1.5;  // points
constexpr double kWhole = 1;    // a box's edges are whole points

struct RangePictures : WordServer {
  Variant app;
  Variant document;

  void SetUp() override {
    app = automation::createObject(u"Word.Application");
    const fs::path docx = templates / "照片表格.docx";
    writePhotoTable(docx, folder.path() / "photo-table");
    document = open(docx);
  }
  void TearDown() override { app.callDropping(u"Quit", {{Variant(0)}}); }

  Variant open(const fs::path& docx) const {
    return app.get(u"Documents").call(u"Open", {{Variant(fromUtf8(docx.string()))}});
  }

  // A solid picture of that many pixels, made by ImageMagick.
  fs::path picture(const std::string& name, int width, int height, const std::string& colour) const {
    const fs::path png = folder.path() / name;
    const auto made =
        testsupport::runProgram({"/usr/bin/convert", "-size", std::to_string(width) + "x" + std::to_string(height),
                                 "xc:" + colour, "PNG24:" + png.string()});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return png;
  }

  Variant cell(std::int32_t row, std::int32_t column) const {
    return document.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(row), Variant(column)}});
  }

  fs::path exported() const {
    const fs::path pdf = folder.path() / "copy.pdf";
    document.callDropping(u"ExportAsFixedFormat", {{Variant(fromUtf8(pdf.string())), Variant(17)}});
    return pdf;
  }
};

Variant information(const Variant& range, std::int32_t type) { return range.call(u"Information", {{Variant(type)}}); }

// The cell's box in points, as its range's Information and its Width and Height give it.
PageArea boxOf(const Variant& cell) {
  const Variant range = cell.get(u"Range");
  return {double(information(range, 5).asInt32()), double(information(range, 6).asInt32()),
          double(cell.get(u"Width").asInt32()), double(cell.get(u"Height").asInt32())};
}

std::string describe(const PageArea& area) {
  return std::to_string(area.left) + "," + std::to_string(area.top) + " " + std::to_string(area.width) + "x" +
         std::to_string(area.height);
}

// The print run's photo: the cell emptied, the picture at its start, sized to the box less its
// paddings with its proportions kept, centred both ways on single lines with no space around.
Variant putPhoto(const Variant& cell, const fs::path& png, int pixelsWide, int pixelsHigh) {
  const Variant range = cell.get(u"Range");
  range.put(u"Text", Variant(u""));
  const Variant spot = range.get(u"Duplicate");
  spot.callDropping(u"Collapse", {{Variant(1)}});
  const Variant shape = range.get(u"InlineShapes")
                            .call(u"AddPicture", {{},
                                                  {{u"FileName", Variant(fromUtf8(png.string()))},
                                                   {u"LinkToFile", Variant::boolean(false)},
                                                   {u"SaveWithDocument", Variant::boolean(true)},
                                                   {u"Range", spot}}});
  const double roomWide =
      cell.get(u"Width").asInt32() - cell.get(u"LeftPadding").asInt32() - cell.get(u"RightPadding").asInt32();
  const double roomHigh =
      cell.get(u"Height").asInt32() - cell.get(u"TopPadding").asInt32() - cell.get(u"BottomPadding").asInt32();
  const double scale = std::min(roomWide / pixelsWide, roomHigh / pixelsHigh);
  shape.put(u"Width", Variant(static_cast<std::int32_t>(std::floor(pixelsWide * scale))));
  shape.put(u"Height", Variant(static_cast<std::int32_t>(std::floor(pixelsHigh * scale))));
  const Variant format = range.get(u"ParagraphFormat");
  format.put(u"Alignment", Variant(1));
  format.put(u"LineSpacingRule", Variant(0));
  format.put(u"SpaceBefore", Variant(0));
  format.put(u"SpaceAfter", Variant(0));
  cell.put(u"VerticalAlignment", Variant(1));
  return shape;
}

// The photo fills its cell's box less the paddings (75 × 100 pt in 85 × 113 pt, 5.4 pt padded
// left and right), centred both ways; the row keeps its exact height and the row below its
// place; the PDF holds the picture once, at its pixels and size, after its file is gone.
TEST_F(RangePictures, ACellsPhotoFitsItsBoxAndShowsWithoutItsFile) {
  const fs::path png = picture("照片.png", 300, 400, "#2040C0");
  const Variant photoCell = cell(1, 2);
  const PageArea box = boxOf(photoCell);
  const std::int32_t belowTop = information(cell(2, 2).get(u"Range"), 6).asInt32();
  const Variant shape = putPhoto(photoCell, png, 300, 400);
  EXPECT_EQ(shape.get(u"Width").asInt32(), 75);
  EXPECT_EQ(shape.get(u"Height").asInt32(), 100);

  const Variant shapes = photoCell.get(u"Range").get(u"InlineShapes");
  EXPECT_EQ(shapes.get(u"Count").asInt32(), 1);
  const Variant read = shapes.call(u"Item", {{Variant(1)}});
  EXPECT_EQ(read.get(u"Width").asInt32(), 75);
  EXPECT_EQ(read.get(u"Height").asInt32(), 100);
  EXPECT_EQ(photoCell.get(u"Range").get(u"Text").asString(), u"\r\a");
  EXPECT_EQ(photoCell.get(u"HeightRule").asInt32(), 2);
  EXPECT_EQ(photoCell.get(u"VerticalAlignment").asInt32(), 1);
  EXPECT_EQ(describe(boxOf(photoCell)), describe(box));
  EXPECT_EQ(information(cell(2, 2).get(u"Range"), 6).asInt32(), belowTop);

  ASSERT_TRUE(fs::remove(png));
  const fs::path pdf = exported();
  const auto images = imagesOf(pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].page, 1);
  EXPECT_EQ(images[0].width, 300);
  EXPECT_EQ(images[0].height, 400);
  EXPECT_NEAR(images[0].widthPoints(), 75, 0.5);
  EXPECT_NEAR(images[0].heightPoints(), 100, 0.5);
  const auto shown = colourOnPage(pdf, 1, "#2040C0", folder.path());
  ASSERT_TRUE(shown) << "no picture on the page";
  const std::string where = "box " + describe(box) + ", shown " + describe(*shown);
  EXPECT_GE(shown->left, box.left - kWhole) << where;
  EXPECT_LE(shown->right(), box.right() + kWhole) << where;
  EXPECT_GE(shown->top, box.top - kWhole) << where;
  EXPECT_LE(shown->bottom(), box.bottom() + kWhole) << where;
  EXPECT_NEAR(shown->left + shown->width / 2, box.left + box.width / 2, kSlack) << where;
  EXPECT_NEAR(shown->top + shown->height / 2, box.top + box.height / 2, kSlack) << where;
  EXPECT_NEAR(shown->width, 75, kSlack) << where;
  EXPECT_NEAR(shown->height, 100, kSlack) << where;
}

// Word's calls of AddPicture: by name or by position, with a Range where the picture goes (its
// start, its end, a stretch it replaces) or without one (the range's start); the picture comes
// in at its own size, 48 × 36 pixels at 96 per inch.
TEST_F(RangePictures, AddPictureTakesItsPlaceByNameOrPosition) {
  struct Case {
    std::string what;
    std::int32_t row, column;
    std::string colour;
    std::function<Arguments(const Variant& png, const Variant& range)> arguments;
    std::u16string text;  // the cell's afterwards
    bool beforeText;      // the picture stands left of the cell's text
  };
  const auto spot = [](const Variant& range, std::int32_t direction) {
    const Variant at = range.get(u"Duplicate");
    at.callDropping(u"Collapse", {{Variant(direction)}});
    return at;
  };
  const Case cases[] = {
      {"by position, at the end", 2, 1, "#C02020",
       [&](const Variant& png, const Variant& range) {
         return Arguments{{png, Variant::boolean(false), Variant::boolean(true), spot(range, 0)}};
       },
       u"至少\r\a", false},
      {"by name, at the start", 2, 2, "#20A040",
       [&](const Variant& png, const Variant& range) {
         return Arguments{{}, {{u"Range", spot(range, 1)}, {u"FileName", png}}};
       },
       u"x\r\a", true},
      {"the file alone: the range's start", 3, 1, "#2040C0",
       [](const Variant& png, const Variant&) { return Arguments{{png}}; }, u"自动\r\a", true},
      {"in place of the placeholder found", 1, 2, "#C020C0",
       [&](const Variant& png, const Variant&) {
         return Arguments{{png, Variant::boolean(false), Variant::boolean(true),
                           sitesOf(document.get(u"Content"), u"{{照片}}").at(0)}};
       },
       u"\r\a", false},
  };
  for (const Case& c : cases) {
    const Variant png(fromUtf8(picture(c.what + ".png", 48, 36, c.colour).string()));
    const Variant range = cell(c.row, c.column).get(u"Range");
    const Variant shape = range.get(u"InlineShapes").call(u"AddPicture", c.arguments(png, range));
    EXPECT_EQ(shape.get(u"Width").asInt32(), 36) << c.what;
    EXPECT_EQ(shape.get(u"Height").asInt32(), 27) << c.what;
    EXPECT_EQ(shape.get(u"LockAspectRatio").asInt32(), -1) << c.what;
    EXPECT_EQ(range.get(u"InlineShapes").get(u"Count").asInt32(), 1) << c.what;
    EXPECT_EQ(range.call(u"InlineShapes", {{Variant(1)}}).get(u"Height").asInt32(), 27) << c.what;
    EXPECT_EQ(range.get(u"Text").asString(), c.text) << c.what;
  }
  // The lock is kept, and a side put changes that side alone.
  const Variant last = cell(1, 2).get(u"Range").call(u"InlineShapes", {{Variant(1)}});
  last.put(u"LockAspectRatio", Variant(0));
  EXPECT_EQ(last.get(u"LockAspectRatio").asInt32(), 0);
  last.put(u"Width", Variant(30));
  EXPECT_EQ(last.get(u"Height").asInt32(), 27);
  const fs::path pdf = exported();
  EXPECT_EQ(imagesOf(pdf).size(), std::size(cases));
  const auto words = wordsOf(pdf);
  for (const Case& c : cases) {
    const auto shown = colourOnPage(pdf, 1, c.colour, folder.path());
    ASSERT_TRUE(shown) << c.what << ": not shown";
    const PageArea box = boxOf(cell(c.row, c.column));
    EXPECT_GE(shown->left, box.left - kWhole) << c.what;
    EXPECT_LE(shown->right(), box.right() + kWhole) << c.what;
    if (c.text == u"\r\a") continue;
    const auto word = firstPrinted(words, toUtf8(c.text.substr(0, c.text.size() - 2)));
    ASSERT_TRUE(word) << c.what << ": its text not printed";
    if (c.beforeText) {
      EXPECT_LE(shown->right(), word->xMin + kSlack) << c.what;
    } else {
      EXPECT_GE(shown->left, word->xMax - kSlack) << c.what;
    }
  }
}

// What the office measured of a .docx's cells: Word's default margins of 5.4 pt come in as
// 5 pt, a cell's own margins as they are (7.2 pt: 7); the rows' rules exactly, at least and
// auto; the vertical alignment read and put back.
TEST_F(RangePictures, CellsAnswerTheirPaddingsHeightRuleAndAlignment) {
  const struct {
    std::int32_t row, column;
    std::int32_t left, right, top, bottom, rule, alignment;
  } cases[] = {
      {1, 2, 5, 5, 0, 0, 2, 0},
      {2, 2, 0, 5, 7, 0, 1, 0},
      {3, 2, 5, 5, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const Variant at = cell(c.row, c.column);
    const std::string what = "cell " + std::to_string(c.row) + "," + std::to_string(c.column);
    EXPECT_EQ(at.get(u"LeftPadding").asInt32(), c.left) << what;
    EXPECT_EQ(at.get(u"RightPadding").asInt32(), c.right) << what;
    EXPECT_EQ(at.get(u"TopPadding").asInt32(), c.top) << what;
    EXPECT_EQ(at.get(u"BottomPadding").asInt32(), c.bottom) << what;
    EXPECT_EQ(at.get(u"HeightRule").asInt32(), c.rule) << what;
    EXPECT_EQ(at.get(u"VerticalAlignment").asInt32(), c.alignment) << what;
  }
  EXPECT_EQ(cell(1, 2).get(u"Height").asInt32(), 113);
  EXPECT_GE(cell(2, 2).get(u"Height").asInt32(), 30);

  const Variant table = open(copy("table.docx"));  // as python-docx's template writes a table
  const Variant plain = table.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(1), Variant(1)}});
  EXPECT_EQ(plain.get(u"LeftPadding").asInt32(), 5);
  EXPECT_EQ(plain.get(u"TopPadding").asInt32(), 0);
  EXPECT_EQ(plain.get(u"HeightRule").asInt32(), 0);

  for (const std::int32_t alignment : {3, 1, 0}) {
    cell(1, 2).put(u"VerticalAlignment", Variant(alignment));
    EXPECT_EQ(cell(1, 2).get(u"VerticalAlignment").asInt32(), alignment);
  }
}

// A put of the range's ParagraphFormat reaches each of its paragraphs; a get answers the first.
TEST_F(RangePictures, ARangesParagraphFormatReachesEachParagraph) {
  const Variant range = cell(3, 2).get(u"Range");
  range.put(u"Text", Variant(u"甲\r乙"));
  const Variant second = sitesOf(document.get(u"Content"), u"乙").at(0);
  const struct {
    const char16_t* member;
    std::int32_t value;
  } cases[] = {
      {u"Alignment", 2},       {u"Alignment", 3},       {u"Alignment", 1},       {u"Alignment", 0},
      {u"LineSpacingRule", 1}, {u"LineSpacingRule", 4}, {u"LineSpacingRule", 0}, {u"SpaceBefore", 6},
      {u"SpaceAfter", 3},      {u"SpaceBefore", 0},     {u"SpaceAfter", 0},
  };
  for (const auto& c : cases) {
    range.get(u"ParagraphFormat").put(c.member, Variant(c.value));
    const std::string what = toUtf8(c.member) + " " + std::to_string(c.value);
    EXPECT_EQ(range.get(u"ParagraphFormat").get(c.member).asInt32(), c.value) << what;
    EXPECT_EQ(second.get(u"ParagraphFormat").get(c.member).asInt32(), c.value) << what;
  }
  // 1.5 lines are 18 points; a rule exactly keeps the single line's 12.
  range.get(u"ParagraphFormat").put(u"LineSpacingRule", Variant(1));
  EXPECT_EQ(second.get(u"ParagraphFormat").get(u"LineSpacing").asInt32(), 18);
  range.get(u"ParagraphFormat").put(u"LineSpacingRule", Variant(0));
  range.get(u"ParagraphFormat").put(u"LineSpacingRule", Variant(4));
  EXPECT_EQ(second.get(u"ParagraphFormat").get(u"LineSpacing").asInt32(), 12);
}

// A placeholder found in a text box or a header gives way to the picture, which the page shows
// where the placeholder stood, at the size given, after the files are gone.
TEST_F(RangePictures, APlaceholdersPictureStandsWhereItWasInTextBoxesAndHeaders) {
  document.callDropping(u"Close", {{Variant(0)}});
  document = open(copy("placeholders.docx"));
  const auto story = [&](std::int32_t type) { return storyChain(document, type).at(0); };
  const struct {
    std::string what;
    std::function<Variant()> story;
    std::u16string placeholder;
    std::int32_t page;
    std::string colour;
  } cases[] = {
      {"text frame", [&] { return story(kTextFrame); }, u"{{姓名}}", 1, "#E08020"},
      {"primary header", [&] { return story(kPrimaryHeader); }, u"{{1}}", 2, "#20A040"},
      {"the header's text box",
       [&] {
         return story(kPrimaryHeader)
             .get(u"ShapeRange")
             .call(u"Item", {{Variant(1)}})
             .get(u"TextFrame")
             .get(u"TextRange");
       },
       u"{{页眉框}}", 2, "#8020C0"},
  };
  struct Placed {
    std::int32_t page, left, top;
  };
  std::vector<Placed> placed;
  for (const auto& c : cases) {
    const Variant site = sitesOf(c.story(), c.placeholder).at(0);
    placed.push_back({information(site, 3).asInt32(), information(site, 5).asInt32(), information(site, 6).asInt32()});
    site.put(u"Text", Variant(u""));
    const fs::path png = picture(c.what + ".png", 48, 36, c.colour);
    const Variant shape =
        site.get(u"InlineShapes")
            .call(u"AddPicture",
                  {{Variant(fromUtf8(png.string())), Variant::boolean(false), Variant::boolean(true), site}});
    shape.put(u"Width", Variant(24));
    shape.put(u"Height", Variant(18));
    ASSERT_TRUE(fs::remove(png));
    EXPECT_EQ(c.story().get(u"InlineShapes").get(u"Count").asInt32(), 1) << c.what;
    // The picture's own range holds it, and the next copy's text over it takes its place; a
    // picture put there again stands where the first did.
    const Variant own = shape.get(u"Range");
    EXPECT_EQ(own.get(u"InlineShapes").get(u"Count").asInt32(), 1) << c.what;
    own.put(u"Text", Variant(u"文字"));
    EXPECT_EQ(c.story().get(u"InlineShapes").get(u"Count").asInt32(), 0) << c.what;
    EXPECT_NE(c.story().get(u"Text").asString().find(u"文字"), std::u16string::npos) << c.what;
    own.put(u"Text", Variant(u""));
    const Variant spot = own.get(u"Duplicate");
    spot.callDropping(u"Collapse", {{Variant(1)}});
    const fs::path again = picture(c.what + "-again.png", 48, 36, c.colour);
    const Variant second = own.get(u"InlineShapes")
                               .call(u"AddPicture", {{},
                                                     {{u"FileName", Variant(fromUtf8(again.string()))},
                                                      {u"LinkToFile", Variant::boolean(false)},
                                                      {u"SaveWithDocument", Variant::boolean(true)},
                                                      {u"Range", spot}}});
    second.put(u"Width", Variant(24));
    second.put(u"Height", Variant(18));
    ASSERT_TRUE(fs::remove(again));
    EXPECT_EQ(c.story().get(u"InlineShapes").get(u"Count").asInt32(), 1) << c.what;
    EXPECT_EQ(second.get(u"Range").get(u"InlineShapes").get(u"Count").asInt32(), 1) << c.what;
  }
  const fs::path pdf = exported();
  const auto images = imagesOf(pdf);
  EXPECT_EQ(images.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(placed[i].page, c.page) << c.what;
    const auto shown = colourOnPage(pdf, c.page, c.colour, folder.path());
    ASSERT_TRUE(shown) << c.what << ": not shown on page " << c.page;
    const std::string where = c.what + ": placeholder at " + std::to_string(placed[i].left) + "," +
                              std::to_string(placed[i].top) + ", shown " + describe(*shown);
    EXPECT_NEAR(shown->width, 24, kSlack) << where;
    EXPECT_NEAR(shown->height, 18, kSlack) << where;
    EXPECT_NEAR(shown->left, placed[i].left, kSlack + kWhole) << where;
    EXPECT_GE(shown->top, placed[i].top - kWhole) << where;  // on the line, below its top
    EXPECT_LE(shown->top, placed[i].top + 6) << where;
  }
}

// What Word would not take, refused with its reason before anything changes.
TEST_F(RangePictures, RefusalsSayWhy) {
  const fs::path png = picture("照片.png", 30, 40, "#2040C0");
  const Variant range = cell(1, 2).get(u"Range");
  const Variant shapes = range.get(u"InlineShapes");
  shapes.call(u"AddPicture", {{Variant(fromUtf8(png.string()))}});
  const std::string missing = (folder.path() / "无此图片.png").string();
  const fs::path notPicture = folder.path() / "文本.png";
  testsupport::writeFile(notPicture, "not a picture");
  const Variant other = app.get(u"Documents").call(u"Add").get(u"Content");
  const auto add = [&](Arguments args) { return [=] { shapes.call(u"AddPicture", args); }; };
  const auto put = [](Variant object, const char16_t* member, std::int32_t value) {
    return [=] { object.put(member, Variant(value)); };
  };
  const Variant shape = shapes.call(u"Item", {{Variant(1)}});
  const Variant format = range.get(u"ParagraphFormat");
  const struct {
    const char* what;
    std::function<void()> call;
    std::u16string message;
  } cases[] = {
      {"a missing file", add({{Variant(fromUtf8(missing))}}), u"找不到图片文件“" + fromUtf8(missing) + u"”"},
      {"a folder", add({{Variant(fromUtf8(folder.path().string()))}}),
       u"“" + fromUtf8(folder.path().string()) + u"”是文件夹，不是图片"},
      {"a text that is no picture", add({{Variant(fromUtf8(notPicture.string()))}}),
       u"“" + fromUtf8(notPicture.string()) + u"”不是可以插入的图片"},
      {"a link alone", add({{Variant(fromUtf8(png.string())), Variant::boolean(true), Variant::boolean(false)}}),
       u"不能只链接图片文件：图片总是存入文档（SaveWithDocument 须为 True）"},
      {"a Range that is text", add({{Variant(fromUtf8(png.string())), {}, {}, Variant(u"A1")}}),
       u"图片的位置（Range）必须是文档中的一个文字区域"},
      {"a Range of another document", add({{Variant(fromUtf8(png.string())), {}, {}, other}}),
       u"图片的位置（Range）不在这个文档中"},
      {"a second picture of one", [&] { shapes.call(u"Item", {{Variant(2)}}); }, u"集合中没有第 2 个图片"},
      {"a width of 0", put(shape, u"Width", 0), u"图片的宽度 0 磅超出范围：只能是 1 到 1584 磅"},
      {"a height of 1585", put(shape, u"Height", 1585), u"图片的高度 1585 磅超出范围：只能是 1 到 1584 磅"},
      {"vertical alignment 2", put(cell(1, 2), u"VerticalAlignment", 2),
       u"不支持的垂直对齐方式 2：只能是 0（顶端）、1（居中）或 3（底端）"},
      {"alignment 9", put(format, u"Alignment", 9),
       u"不支持的对齐方式 9：只能是 0（左）、1（居中）、2（右）或 3（两端）"},
      {"line spacing rule 6", put(format, u"LineSpacingRule", 6),
       u"不支持的行距规则 6：只能是 0 到 5（单倍、1.5 倍、双倍、最小值、固定值、多倍）"},
      {"space before -1", put(format, u"SpaceBefore", -1), u"段落间距 -1 磅超出范围：只能是 0 到 1584 磅"},
      {"the pictures of a whole table",
       [&] { document.get(u"Tables").call(u"Item", {{Variant(1)}}).get(u"Range").get(u"InlineShapes"); },
       u"整个表格的区域只能列出单元格（Cells），请读写单元格的区域"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureText(c.call), c.message) << c.what;
  EXPECT_EQ(shapes.get(u"Count").asInt32(), 1);
  EXPECT_EQ(shape.get(u"Width").asInt32(), 23);  // 30 pixels at 96 per inch, as it came in
  EXPECT_EQ(cell(1, 2).get(u"VerticalAlignment").asInt32(), 0);
  EXPECT_EQ(format.get(u"Alignment").asInt32(), 0);
  EXPECT_EQ(other.get(u"InlineShapes").get(u"Count").asInt32(), 0);
}

// Each AddPicture reads its file once, and only then: the document holds the picture itself, and
// a picture handed out holds nothing of a document once it is closed.
TEST_F(RangePictures, EachPictureIsReadOnceAndKeptByItsDocumentAlone) {
  const fs::path png = picture("照片.png", 300, 400, "#2040C0");
  FileOpens opens(png);
  const Variant shape = putPhoto(cell(1, 2), png, 300, 400);
  EXPECT_EQ(opens.taken(), 1);
  cell(2, 2).get(u"Range").get(u"InlineShapes").call(u"AddPicture", {{Variant(fromUtf8(png.string()))}});
  EXPECT_EQ(opens.taken(), 1);
  EXPECT_EQ(imagesOf(exported()).size(), 2u);
  EXPECT_EQ(opens.taken(), 0);
  document.callDropping(u"Close", {{Variant(0)}});
  EXPECT_EQ(failureText([&] { shape.get(u"Width"); }), u"文档已关闭");
  EXPECT_EQ(opens.taken(), 0);
}

}  // namespace
