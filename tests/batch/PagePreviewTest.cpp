// The first copy's page against the recording Word: what is filled and read, what comes back, and
// which cell a point of the page picks.

#include "batch/PagePreview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Utf.h"
#include "batch/TemplatePath.h"
#include "tests/support/ConnectionTraffic.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/FakeWordTable.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"

using automation::Variant;
using testsupport::Lines;

namespace {

const std::string kCells = fake::kFirstTableCells;

// A table whose first row's cells answer a height shorter than the row reaches (Word answers an
// auto-height row with its least height), its last cell on the next page.
const std::vector<fake::FakeCell> kTable = {
    {1, 1, u"姓名\r\a", 1, {90, 100, 100, 20}},
    {1, 2, u"\r\a", 1, {190, 100, 200, 20}},
    {2, 1, u"奖项\r\a", 1, {90, 130, 100, 12}},
    {3, 1, u"下一页\r\a", 2, {90, 72, 100, 20}},
};

struct PagePreviewTest : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};

  PagePreviewTest() {
    host.edit1 = u"D:\\证书.docx", host.edit2 = u"1", host.edit3 = u"2", host.edit4 = u"获奖者：";
    fake::answerFirstTable(word, kTable);
    word.answer("Doc.PageSetup.PageWidth", Variant(595));
    word.answer("Doc.PageSetup.PageHeight", Variant(842));
    word.answer("Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", Variant::bytes({0x89, 'P', 'N', 'G'}));
  }

  batch::PagePreview preview() {
    batch::PreviewOutcome outcome = batch::previewFirstCopy(host, std::chrono::seconds(15));
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.preview);
    return outcome.preview ? *outcome.preview : batch::PagePreview{};
  }
};

Lines cellReads(int i) {
  const std::string item = kCells + ".Item";
  return {"call " + item + "(i4 " + std::to_string(i) + ") -> result",
          "get " + item + ".Range",
          "call " + item + ".Range.Information(i4 3) -> result"};
}

Lines boxReads(int i) {
  const std::string item = kCells + ".Item";
  (void)i;
  return {"get " + item + ".Range.Text",          "get " + item + ".RowIndex",
          "get " + item + ".ColumnIndex",         "call " + item + ".Range.Information(i4 5) -> result",
          "call " + item + ".Range.Information(i4 6) -> result", "get " + item + ".Width",
          "get " + item + ".Height"};
}

}  // namespace

TEST_F(PagePreviewTest, FillsTheFirstCopyAsTheRunWouldAndReadsItsPageWithWordHidden) {
  host.memo = u"\n  张三 \n李四";
  const batch::PagePreview page = preview();
  ASSERT_TRUE(page.filled);
  EXPECT_EQ(page.filled->row, 1);
  EXPECT_EQ(page.filled->column, 2);
  EXPECT_EQ(page.filled->text, u"获奖者：张三");
  EXPECT_EQ(page.problem, u"");
  EXPECT_EQ(page.picture, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(page.page, 1);
  EXPECT_EQ(page.pageWidth, 595);
  EXPECT_EQ(page.pageHeight, 842);
  // the first row reaches down to the second; the next page's cell is left out
  ASSERT_EQ(page.cells.size(), 3u);
  EXPECT_EQ(page.cells[0].cell, (batch::ListedCell{1, 1, u"姓名"}));
  EXPECT_EQ(page.cells[0].box, (batch::PageBox{90, 100, 100, 30}));
  EXPECT_EQ(page.cells[2].box, (batch::PageBox{90, 130, 100, 12}));

  Lines expected = Lines{"stop?"} + fake::startLines(false) + Lines{"read Edit1"} +
                   fake::openLines(base::toUtf8(batch::templatePathForWord(u"D:\\证书.docx"))) +
                   Lines{"status 状态：正在预览第一份"} + fake::kStoryWalkLines +
                   Lines{"count lines",
                         "read line 0",
                         "read line 1",
                         "read Edit3",
                         "read Edit4",
                         "read Edit2"} +
                   fake::cellWriteLines(1, 2, "获奖者：张三") + fake::kCellReadLines +
                   Lines{"get Doc.Tables",
                         "get Doc.Tables.Count",
                         "call Doc.Tables.Item(i4 1) -> result",
                         "get Doc.Tables.Item.Range",
                         "get " + kCells,
                         "get " + kCells + ".Count"};
  for (int i = 1; i <= 3; ++i) expected = expected + cellReads(i) + boxReads(i);
  expected = expected + cellReads(4) +
             Lines{"get Doc.PageSetup", "get Doc.PageSetup.PageWidth", "get Doc.PageSetup.PageHeight",
                   "get Doc.ActiveWindow", "get Doc.ActiveWindow.View", "put Doc.ActiveWindow.View.Type = i4 3",
                   "get Doc.ActiveWindow.Panes", "call Doc.ActiveWindow.Panes.Item(i4 1) -> result",
                   "get Doc.ActiveWindow.Panes.Item.Pages", "call Doc.ActiveWindow.Panes.Item.Pages.Item(i4 1) -> result",
                   "get Doc.ActiveWindow.Panes.Item.Pages.Item.EnhMetaFileBits", "call Doc.Close(i4 0)"} +
             fake::kQuitLines;
  EXPECT_EQ(log, expected);
  EXPECT_EQ(word.liveObjects(), 0);
}

// The preview reads its copy back as the run does: a cell Word holds otherwise is said with what
// it holds, the page shown as Word has it.
TEST_F(PagePreviewTest, ACellWordHoldsOtherwiseThanWrittenIsSaidWithWhatItHolds) {
  host.memo = u"张三\v二班";
  word.answer("Doc.tables.Item.Cell.Range.Text", [](const fake::Request& request) {
    return request.kind == "put" ? Variant() : Variant(u"获奖者：张三\r\a");  // the line break and all after it gone
  });
  const batch::PagePreview page = preview();
  ASSERT_TRUE(page.filled);
  EXPECT_EQ(page.problem, u"");
  EXPECT_EQ(page.misfills,
            (std::vector<batch::Misfill>{
                {.written = {.row = 1, .column = 2, .text = u"获奖者：张三\v二班"}, .held = u"获奖者：张三"}}));
  EXPECT_EQ(page.picture.size(), 4u);
}

TEST_F(PagePreviewTest, ACopyThatCannotBeFilledShowsThePageUnfilledWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(fake::FakeWordServer&, fake::RecordingHost&)> arrange;
    std::u16string problem;
  };
  const Case cases[] = {
      {"a row that is no integer", [](auto&, auto& host) { host.edit2 = u"abc"; },
       u"''abc'' is not a valid integer value"},
      {"a cell the table lacks",
       [](auto& word, auto&) {
         word.failOn("call Doc.tables.Item.Cell", fake::wordSays(u"表格中没有第 1 行第 2 列的单元格"));
       },
       u"表格中没有第 1 行第 2 列的单元格"},
  };
  for (const auto& c : cases) {
    log.clear();
    c.arrange(word, host);
    const batch::PagePreview page = preview();
    EXPECT_FALSE(page.filled) << c.what;
    EXPECT_EQ(page.problem, c.problem) << c.what;
    EXPECT_EQ(page.cells.size(), 3u) << c.what;
    EXPECT_EQ(page.picture.size(), 4u) << c.what;
    host.edit2 = u"1";
  }
}

// With further cells mapped, the first copy carries the first line's further fields in them,
// as the run would print it.
TEST_F(PagePreviewTest, FillsTheFirstLinesFurtherFieldsIntoTheirCells) {
  host.memo = u"\t一等奖\n张三\t一等奖\n李四\t二等奖";
  const auto outcome = batch::previewFirstCopy(host, std::chrono::seconds(15), {{.row = 2, .column = 1}});
  ASSERT_TRUE(outcome.preview);
  ASSERT_TRUE(outcome.preview->filled);
  EXPECT_EQ(outcome.preview->filled->text, u"获奖者：张三");
  ASSERT_EQ(outcome.preview->further.size(), 1u);
  EXPECT_EQ(outcome.preview->further[0].text, u"一等奖");
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"一等奖\""), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"二等奖\""), 0);
}

// The window keeps further cells across templates: one the next template lacks leaves the name
// filled and says which field's cell is missing, with the page still shown.
TEST_F(PagePreviewTest, AFurtherCellTheTemplateLacksIsNamedWithTheNameStillFilled) {
  word.failOn("call Doc.tables.Item.Cell(i4& 9, i4& 1)",
              automation::AutomationError::serverException(u"要求的成员不存在。",
                                                           automation::status::word::kNoSuchMember));
  host.memo = u"张三\t一等奖\t2026";
  const auto outcome =
      batch::previewFirstCopy(host, std::chrono::seconds(15), {{.row = 2, .column = 1}, {.row = 9, .column = 1}});
  ASSERT_TRUE(outcome.preview);
  ASSERT_TRUE(outcome.preview->filled);
  EXPECT_EQ(outcome.preview->filled->text, u"获奖者：张三");
  EXPECT_TRUE(outcome.preview->further.empty());
  EXPECT_EQ(outcome.preview->problem, u"第 3 列要填写的单元格（第 9 行第 1 列）不在模板的第一个表格里：要求的成员不存在。");
  EXPECT_FALSE(outcome.preview->picture.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"一等奖\""), 0);
}

TEST(FirstCopyName, IsTheFirstNonBlankNameOrTheWordForName) {
  Lines log;
  fake::RecordingHost host(log);
  for (const auto& [memo, name] : {std::pair{u"\n \t\n王五\n赵六", u"王五"}, std::pair{u"", u"姓名"},
                                   std::pair{u"\n\u3000\n", u"姓名"}}) {
    host.memo = memo;
    EXPECT_EQ(batch::firstCopyName(host), name) << base::toUtf8(memo);
  }
}

TEST(CellAt, PicksTheCellWhoseBoxHoldsThePoint) {
  batch::PagePreview page;
  page.cells = {
      {{1, 1, u"A"}, {90, 100, 100, 30}},
      // merged down over row 2's second position
      {{1, 2, u"MERGED"}, {190, 100, 100, 60}},
      {{2, 1, u"B"}, {90, 130, 100, 30}},
  };
  struct Case {
    double x, y;
    std::optional<std::pair<int, int>> picked;
  };
  const Case cases[] = {
      {90, 100, std::pair{1, 1}},  {189.9, 129.9, std::pair{1, 1}}, {200, 140, std::pair{1, 2}},
      {100, 140, std::pair{2, 1}}, {50, 50, std::nullopt},          {290, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto cell = batch::cellAt(page, c.x, c.y);
    ASSERT_EQ(cell.has_value(), c.picked.has_value()) << c.x << "," << c.y;
    if (cell) {
      EXPECT_EQ(std::pair(cell->row, cell->column), *c.picked) << c.x << "," << c.y;
    }
  }
}

// A template without a table: the name goes to its placeholders alone, and the page drawn is the
// first placeholder's, each occurrence on it with its box as Word lays the filled text out.
TEST_F(PagePreviewTest, ATemplateWithoutATableShowsItsPlaceholdersFilledAndWhereTheyStand) {
  word.answer("Doc.Tables.Count", Variant(0));
  word.stories({{1, u"兹授予{{1}}同志{{2}}称号\r"}, {7, u"{{1}}\r"}});
  host.edit2 = u"";
  host.edit3 = u"";
  host.memo = u"张三\t优秀学生\n";
  const batch::PagePreview page = preview();
  EXPECT_EQ(page.problem, u"");
  EXPECT_FALSE(page.filled);
  EXPECT_TRUE(page.cells.empty());
  EXPECT_EQ(page.page, 1);
  EXPECT_EQ(word.storyText(1), u"兹授予张三同志优秀学生称号\r");
  ASSERT_EQ(page.placeholders.size(), 3u);
  EXPECT_EQ(page.placeholders[1].use.text, u"{{2}}");
  EXPECT_EQ(page.placeholders[1].value, u"优秀学生");
  // 12 pt a character from 100 pt, a line each from 200 pt down.
  ASSERT_EQ(page.placeholderBoxes.size(), 3u);
  EXPECT_EQ(page.placeholderBoxes[0].box, (batch::PageBox{100, 200, 24, 12}));
  EXPECT_EQ(page.placeholderBoxes[1].box, (batch::PageBox{100, 220, 48, 12}));
  EXPECT_EQ(page.placeholderBoxes[2].use.where, word::StoryKind::Header);
  // Each box asked of the filled range: its page, where it starts and ends, its font's size.
  const std::string site = "Doc.StoryRanges.Item.Duplicate.Duplicate";
  const Lines boxed = {"call " + site + ".Information(i4 3) -> result",
                       "call " + site + ".Information(i4 5) -> result",
                       "call " + site + ".Information(i4 6) -> result",
                       "get " + site + ".Duplicate",
                       "call " + site + ".Duplicate.Collapse(i4 0)",
                       "call " + site + ".Duplicate.Information(i4 5) -> result",
                       "get " + site + ".Font",
                       "get " + site + ".Font.Size",
                       "get " + site + ".ParagraphFormat",
                       "get " + site + ".ParagraphFormat.LineSpacingRule",
                       "call " + site + ".Information(i4 12) -> result"};
  const auto from = std::ranges::find(log, boxed.front());
  ASSERT_NE(from, log.end());
  EXPECT_EQ(Lines(from, from + static_cast<std::ptrdiff_t>(boxed.size())), boxed);
  EXPECT_EQ(std::ranges::count(log, std::string("get Doc.PageSetup")), 1);
  EXPECT_EQ(std::ranges::count(log, std::string("call Doc.ActiveWindow.Panes.Item.Pages.Item(i4 1) -> result")), 1);

  // Word puts the room a line spacing adds above the line's text: the box stands below it.
  struct Spacing {
    std::int32_t rule, points, room;
  };
  for (const Spacing spacing : {Spacing{2, 24, 14}, Spacing{5, 18, 7}, Spacing{5, 10, 0}, Spacing{4, 30, 16},
                                Spacing{3, 8, 0}}) {
    word.answer(site + ".ParagraphFormat.LineSpacingRule", Variant(spacing.rule));
    word.answer(site + ".ParagraphFormat.LineSpacing", Variant(spacing.points));
    const batch::PagePreview spaced = preview();
    ASSERT_EQ(spaced.placeholderBoxes.size(), 3u) << spacing.rule;
    EXPECT_EQ(spaced.placeholderBoxes[1].box, (batch::PageBox{100, 220 + spacing.room, 48, 12})) << spacing.rule;
  }
}

// A placeholder that names no column the list has stops the run, but the look outlines it
// unfilled, saying why, so that a click can give it a field; given one, it is filled.
TEST_F(PagePreviewTest, APlaceholderOfNoColumnIsOutlinedUnfilledUntilGivenAField) {
  word.stories({{1, u"荣获{{奖项}}称号\r"}});
  host.memo = u"张三\t一等奖\n";
  batch::PagePreview page = preview();
  EXPECT_EQ(page.problem,
            u"模板的正文中的占位符“{{奖项}}”没有对应的列：名单只有 2 列。请改正模板中的占位符，或在名单中加上这一列"
            u"（有列名时请说明第一行是列名）");
  EXPECT_TRUE(page.placeholders.empty());
  ASSERT_EQ(page.placeholderBoxes.size(), 1u);
  EXPECT_EQ(page.placeholderBoxes[0].use.column, batch::kNoColumn);
  EXPECT_EQ(batch::placeholderAt(page, 101, 201), std::optional<std::u16string>(u"{{奖项}}"));
  EXPECT_EQ(word.storyText(1), u"荣获{{奖项}}称号\r");

  const batch::PreviewOutcome given =
      batch::previewFirstCopy(host, std::chrono::seconds(15), {}, false, {{.placeholder = u"{{奖项}}", .field = 2}});
  ASSERT_TRUE(given.preview);
  EXPECT_EQ(given.preview->problem, u"");
  EXPECT_EQ(word.storyText(1), u"荣获一等奖称号\r");
}
