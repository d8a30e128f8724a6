// What a preview of the template's page asks of "Word.application": the page's size, where
// each cell of the first table lies on it, and the page's picture, on the real office.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "batch/PagePreview.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/FailureText.h"
#include "tests/support/Files.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/automation/AutomationError.h"

using automation::AutomationError;
using automation::Variant;
using wordservertest::WordServer;
namespace fs = std::filesystem;
namespace wordStatus = automation::status::word;

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;  // the server draws pages at 96 pixels per inch

struct Box {
  std::int32_t left, top, width, height;
  std::int32_t right() const { return left + width; }
  std::int32_t bottom() const { return top + height; }
};

Box boxOf(const Variant& cell) {
  const Variant range = cell.get(u"Range");
  return {range.call(u"Information", {{Variant(5)}}).asInt32(), range.call(u"Information", {{Variant(6)}}).asInt32(),
          cell.get(u"Width").asInt32(), cell.get(u"Height").asInt32()};
}

std::string describe(const Box& box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ") " + std::to_string(box.width) + " × " +
         std::to_string(box.height);
}

Variant openDocument(const Variant& app, const fs::path& path) {
  return app.get(u"Documents").call(u"Open", {{Variant(base::fromUtf8(path.string()))}});
}

Variant firstPage(const Variant& document) {
  return document.get(u"ActiveWindow")
      .get(u"Panes")
      .call(u"Item", {{Variant(1)}})
      .get(u"Pages")
      .call(u"Item", {{Variant(1)}});
}

std::uint32_t statusOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const AutomationError& error) {
    return error.code();
  }
  return 0;
}

// ImageMagick's answer, which must succeed.
std::string magick(const std::vector<std::string>& argv) {
  const auto result = testsupport::runProgram(argv);
  EXPECT_EQ(result.exitCode, 0) << argv[0] << ": " << result.err;
  return result.out;
}

}  // namespace

// Each cell's box lies on page 1 inside the page, the boxes of a row side by side from the left,
// and a cell merged down as tall as the rows it covers.
TEST_F(WordServer, CellBoxesLieOnTheirPageRowByRow) {
  struct Case {
    std::string fixture;
    std::int32_t cells;
    std::int32_t mergedIndex;  // the cell merged over two rows, 0 for none
  };
  const Case cases[] = {{"table.docx", 9, 0}, {"vmerge.docx", 8, 2}, {"merged.docx", 9, 0}, {"uneven.docx", 7, 0}};
  const Variant app = automation::createObject(u"Word.application");
  for (const auto& c : cases) {
    const Variant document = openDocument(app, copy(c.fixture));
    const Variant setup = document.get(u"PageSetup");
    const Box page{0, 0, setup.get(u"PageWidth").asInt32(), setup.get(u"PageHeight").asInt32()};
    EXPECT_EQ(describe(page), "(0, 0) 595 × 842") << c.fixture;  // A4
    const Variant cells = document.get(u"Tables").call(u"Item", {{Variant(1)}}).get(u"Range").get(u"Cells");
    ASSERT_EQ(cells.get(u"Count").asInt32(), c.cells) << c.fixture;
    std::vector<std::pair<std::int32_t, Box>> rows;  // each cell's row and box
    for (std::int32_t index = 1; index <= c.cells; ++index) {
      const Variant cell = cells.call(u"Item", {{Variant(index)}});
      const Box box = boxOf(cell);
      const std::string where = c.fixture + " cell " + std::to_string(index) + " " + describe(box);
      EXPECT_EQ(cell.get(u"Range").call(u"Information", {{Variant(3)}}).asInt32(), 1) << where;
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.width > 0 && box.height > 0 && box.right() <= page.width &&
                  box.bottom() <= page.height)
          << where;
      const std::int32_t row = cell.get(u"RowIndex").asInt32();
      if (!rows.empty() && rows.back().first == row) {
        const Box& before = rows.back().second;
        EXPECT_GE(box.left, before.right() - 1) << where << " after " << describe(before);  // a shared border
        EXPECT_EQ(box.top, before.top) << where;
      }
      rows.emplace_back(row, box);
    }
    if (c.mergedIndex != 0) {
      const Box merged = rows[static_cast<std::size_t>(c.mergedIndex - 1)].second;
      const Box above = rows[0].second, below = rows[3].second;  // (1,1) and (2,1)
      EXPECT_NEAR(merged.height, above.height + below.height, 1) << c.fixture << " " << describe(merged);
    }
  }
  app.callDropping(u"quit", {{Variant(0)}});
}

// Boxes are measured for the table as it is when asked: lines written into a cell make its row
// taller and push the rows below down, and taking them out again brings them back.
TEST_F(WordServer, CellBoxesFollowWhatIsWrittenIntoTheTable) {
  const Variant app = automation::createObject(u"Word.application");
  const Variant document = openDocument(app, copy("table.docx"));
  const Variant table = document.get(u"Tables").call(u"Item", {{Variant(1)}});
  const auto cell = [&](std::int32_t row) { return table.call(u"Cell", {{Variant(row), Variant(1)}}); };
  const Box first = boxOf(cell(1)), second = boxOf(cell(2));
  const std::u16string before = cell(1).get(u"Range").get(u"Text").asString();

  cell(1).get(u"Range").put(u"Text", Variant(u"一\r二\r三\r四"));
  const Box taller = boxOf(cell(1)), pushed = boxOf(cell(2));
  EXPECT_EQ(taller.top, first.top) << describe(taller);
  EXPECT_GE(taller.height, first.height + 3 * 10) << describe(taller) << " was " << describe(first);
  EXPECT_NEAR(pushed.top, taller.bottom(), 1) << describe(pushed) << " below " << describe(taller);
  EXPECT_EQ(pushed.height, second.height) << describe(pushed);

  cell(1).get(u"Range").put(u"Text", Variant(before.substr(0, before.size() - 2)));  // without the cell's end
  EXPECT_EQ(describe(boxOf(cell(1))), describe(first));
  EXPECT_EQ(describe(boxOf(cell(2))), describe(second));
  app.callDropping(u"quit", {{Variant(0)}});
}

// A field's line break is a line break in the preview's cell as in the run's: the cell holds it
// (nothing to say against the copy) and the row grows by a line.
TEST_F(WordServer, PreviewShowsAFieldsLineBreakAsALineOfItsCell) {
  testsupport::Lines log;
  fake::RecordingHost host(log);
  host.edit1 = base::fromUtf8(copy("table.docx").string()), host.edit2 = u"1", host.edit3 = u"1";
  const auto look = [&](const std::u16string& name) {
    host.memo = name;
    const batch::PreviewOutcome outcome = batch::previewFirstCopy(host, std::chrono::seconds(15));
    EXPECT_TRUE(outcome.preview);
    return outcome.preview ? *outcome.preview : batch::PagePreview{};
  };
  const batch::PagePreview one = look(u"张三"), two = look(u"张三\v（二班）");
  EXPECT_TRUE(two.misfills.empty());
  ASSERT_FALSE(one.cells.empty());
  ASSERT_FALSE(two.cells.empty());
  EXPECT_EQ(two.cells.front().cell.text, u"张三\v（二班）");
  EXPECT_GE(two.cells.front().box.height, one.cells.front().box.height + 10);
}

// A table at the top of page 2 lies where the same table lies at the top of page 1.
TEST_F(WordServer, CellBoxOnALaterPageCountsFromThatPage) {
  const Variant app = automation::createObject(u"Word.application");
  std::vector<Box> boxes;
  for (const std::int32_t page : {1, 2}) {
    const Variant document = app.get(u"Documents").call(u"Add");
    if (page == 2) app.get(u"Selection").callDropping(u"InsertBreak", {{Variant(7)}});
    const Variant end = document.get(u"Content");
    end.callDropping(u"Collapse", {{Variant(0)}});
    document.get(u"Tables").call(u"Add", {{end, Variant(2), Variant(2)}});
    const Variant cell =
        document.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(2), Variant(2)}});
    EXPECT_EQ(cell.get(u"Range").call(u"Information", {{Variant(3)}}).asInt32(), page);
    boxes.push_back(boxOf(cell));
  }
  EXPECT_EQ(describe(boxes[1]), describe(boxes[0]));
  // A new table is as wide as the text between the page's equal margins, in two equal columns.
  const double pageWidth = app.get(u"ActiveDocument").get(u"PageSetup").get(u"PageWidth").asInt32();
  const Box& second = boxes[0];
  EXPECT_NEAR(second.left, pageWidth / 2, 1) << describe(second);
  EXPECT_NEAR(second.right() - 2 * second.width + second.right(), pageWidth, 2) << describe(second);
  app.callDropping(u"quit", {{Variant(0)}});
}

// The borders the office draws around the first cell, measured on its PDF export (pdftoppm at
// 144 pixels per inch): table.docx's in the body, floating.docx's in a text frame of its own.
TEST_F(WordServer, CellBoxIsWhereTheOfficeDrawsTheBorder) {
  struct Case {
    std::string fixture;
    double left, top, right, bottom;  // points
  };
  const Case cases[] = {{"table.docx", 65.5, 95.5, 216.5, 109},
                        {"floating.docx", 79.5, 135, 136.5, 148},
                        // cells whose text is centred in their height
                        {"../../examples/certificate.docx", 127.5, 221, 226.5, 260.5}};
  const Variant app = automation::createObject(u"Word.application");
  for (const auto& c : cases) {
    const Variant document = openDocument(app, copy(c.fixture, fs::path(c.fixture).filename().string()));
    const Box box =
        boxOf(document.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(1), Variant(1)}}));
    const std::string where = c.fixture + " " + describe(box);
    EXPECT_NEAR(box.left, c.left, 2) << where;
    EXPECT_NEAR(box.top, c.top, 2) << where;
    EXPECT_NEAR(box.right(), c.right, 2) << where;
    EXPECT_NEAR(box.bottom(), c.bottom, 2) << where;
  }
  app.callDropping(u"quit", {{Variant(0)}});
}

// The picture is a PNG of the whole page; what is written into a cell shows inside its box.
TEST_F(WordServer, PagePictureShowsWhatIsWrittenInsideTheCell) {
  struct Case {
    std::string fixture;
    std::int32_t row, column;
  };
  const Case cases[] = {{"table.docx", 2, 2}, {"vmerge.docx", 1, 2}};
  const Variant app = automation::createObject(u"Word.application");
  for (const auto& c : cases) {
    const Variant document = openDocument(app, copy(c.fixture));
    const Variant window = document.get(u"ActiveWindow");
    window.get(u"View").put(u"Type", Variant(3));
    EXPECT_EQ(window.get(u"View").get(u"Type").asInt32(), 3);
    EXPECT_EQ(window.get(u"Panes").get(u"Count").asInt32(), 1);
    EXPECT_EQ(window.get(u"Panes").call(u"Item", {{Variant(1)}}).get(u"Pages").get(u"Count").asInt32(), 1);

    const auto picture = [&](const std::string& name) {
      const Variant bits = firstPage(document).get(u"EnhMetaFileBits");
      const std::string png(bits.asBytes().begin(), bits.asBytes().end());
      EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << c.fixture;
      const fs::path file = folder.path() / name;
      testsupport::writeFile(file, png);
      return file;
    };
    const fs::path before = picture("before.png");
    const Variant cell =
        document.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(c.row), Variant(c.column)}});
    cell.get(u"Range").put(u"Text", Variant(u"填写者"));
    const fs::path after = picture("after.png");

    const Variant setup = document.get(u"PageSetup");
    std::istringstream size(magick({"/usr/bin/identify", "-format", "%w %h", after.string()}));
    double width = 0, height = 0;
    size >> width >> height;
    EXPECT_NEAR(width, setup.get(u"PageWidth").asInt32() * kPixelsPerPoint, 1) << c.fixture;
    EXPECT_NEAR(height, setup.get(u"PageHeight").asInt32() * kPixelsPerPoint, 1) << c.fixture;

    // The changed pixels black on white, and the box around them.
    const fs::path diff = folder.path() / "diff.png";
    const auto compared =
        testsupport::runProgram({"/usr/bin/compare", "-metric", "AE", "-compose", "src", "-highlight-color", "black",
                                 "-lowlight-color", "white", before.string(), after.string(), diff.string()});
    ASSERT_EQ(compared.exitCode, 1) << c.fixture << ": the pictures do not differ " << compared.err;
    std::istringstream changed(magick({"/usr/bin/convert", diff.string(), "-trim", "-format", "%w %h %X %Y", "info:"}));
    double w = 0, h = 0, x = 0, y = 0;
    changed >> w >> h >> x >> y;
    const Box box = boxOf(cell);
    const std::string where = c.fixture + ": changed " + std::to_string(w) + "×" + std::to_string(h) + "+" +
                              std::to_string(x) + "+" + std::to_string(y) + " px, cell " + describe(box) + " pt";
    constexpr double slack = 2;  // pixels
    EXPECT_GT(w * h, 0) << where;
    EXPECT_GE(x, box.left * kPixelsPerPoint - slack) << where;
    EXPECT_GE(y, box.top * kPixelsPerPoint - slack) << where;
    EXPECT_LE(x + w, box.right() * kPixelsPerPoint + slack) << where;
    EXPECT_LE(y + h, box.bottom() * kPixelsPerPoint + slack) << where;
    document.callDropping(u"Close", {{Variant(0)}});
  }
  app.callDropping(u"quit", {{Variant(0)}});
  EXPECT_EQ(templateFolder(), (std::vector<std::string>{"table.docx", "vmerge.docx"}));  // nothing beside them
}

TEST_F(WordServer, PagePreviewRefusesWhatItCannotAnswer) {
  const Variant app = automation::createObject(u"Word.application");
  const Variant document = openDocument(app, copy("table.docx"));
  const Variant cellRange =
      document.get(u"Tables").call(u"Item", {{Variant(1)}}).call(u"Cell", {{Variant(1), Variant(1)}}).get(u"Range");
  const Variant pages = document.get(u"ActiveWindow").get(u"Panes").call(u"Item", {{Variant(1)}}).get(u"Pages");
  struct Case {
    std::string what;
    std::function<void()> request;
    std::uint32_t status;
  };
  const Case cases[] = {
      {"Information(99)", [&] { cellRange.call(u"Information", {{Variant(99)}}); }, wordStatus::kCommandFailed},
      {"a position of a whole table",
       [&] { document.get(u"Tables").call(u"Item", {{Variant(1)}}).get(u"Range").call(u"Information", {{Variant(5)}}); },
       wordStatus::kCommandFailed},
      {"Pages.Item(0)", [&] { pages.call(u"Item", {{Variant(0)}}); }, wordStatus::kNoSuchMember},
      {"Pages.Item(Count + 1)", [&] { pages.call(u"Item", {{Variant(pages.get(u"Count").asInt32() + 1)}}); },
       wordStatus::kNoSuchMember},
      {"View.Type 1", [&] { document.get(u"ActiveWindow").get(u"View").put(u"Type", Variant(1)); },
       wordStatus::kCommandFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(statusOf(c.request), c.status) << c.what;
  EXPECT_EQ(testsupport::failureText([&] { pages.call(u"Item", {{Variant(0)}}); }), u"文档中没有第 0 页（共有 1 页）");
  app.callDropping(u"quit", {{Variant(0)}});
}

// The badge's rows keep their boxes once its photo and values are in, as a copy puts them: the
// photo centred in its cell, the values at the bottom of theirs.
TEST_F(WordServer, CellBoxesOfExactRowsStayPutAroundAPhoto) {
  const Variant app = automation::createObject(u"Word.application");
  const fs::path badge = templates / "badge.docx";
  fs::copy_file(BATCHPRINT_SOURCE_DIR "/examples/badge.docx", badge);
  const Variant document = openDocument(app, badge);
  const Variant table = document.get(u"Tables").call(u"Item", {{Variant(1)}});
  const auto cell = [&](std::int32_t row, std::int32_t column) {
    return table.call(u"Cell", {{Variant(row), Variant(column)}});
  };
  const std::pair<std::int32_t, std::int32_t> cells[] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}};
  std::vector<Box> empty;
  for (const auto& [row, column] : cells) empty.push_back(boxOf(cell(row, column)));

  const Variant range = cell(1, 1).get(u"Range");
  range.put(u"Text", Variant(u""));
  const Variant spot = range.get(u"Duplicate");
  spot.callDropping(u"Collapse", {{Variant(1)}});
  const Variant shape = range.get(u"InlineShapes")
                            .call(u"AddPicture",
                                  {{},
                                   {{u"FileName", Variant(base::fromUtf8(BATCHPRINT_SOURCE_DIR "/examples/photos/张三.png"))},
                                    {u"LinkToFile", Variant::boolean(false)},
                                    {u"SaveWithDocument", Variant::boolean(true)},
                                    {u"Range", spot}}});
  shape.put(u"Width", Variant(74));
  shape.put(u"Height", Variant(99));
  // as a copy centres its photo
  const Variant format = range.get(u"ParagraphFormat");
  format.put(u"Alignment", Variant(1));
  format.put(u"LineSpacingRule", Variant(0));
  format.put(u"SpaceBefore", Variant(0));
  format.put(u"SpaceAfter", Variant(0));
  cell(1, 1).put(u"VerticalAlignment", Variant(1));
  for (const auto& [row, text] : {std::pair{4, u"LZ2026001"}, {3, u"技术部"}, {2, u"张三"}}) {
    cell(row, 2).get(u"Range").put(u"Text", Variant(std::u16string(text)));
    for (std::size_t i = 0; i < std::size(cells); ++i) {
      const Box now = boxOf(cell(cells[i].first, cells[i].second));
      const std::string where = std::to_string(cells[i].first) + "," + std::to_string(cells[i].second) + " " +
                                describe(now) + " was " + describe(empty[i]);
      EXPECT_NEAR(now.top, empty[i].top, 1) << where;
      EXPECT_NEAR(now.height, empty[i].height, 1) << where;
      EXPECT_EQ(now.left, empty[i].left) << where;
    }
  }
  app.callDropping(u"quit", {{Variant(0)}});
}
