// The first table's cells as Word lists them, against the recording Word: what is sent, what the
// list says, and that nothing is written, printed or left running.

#include "batch/CellList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Failure.h"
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

void answerTable(fake::FakeWordServer& word, const std::vector<batch::ListedCell>& cells) {
  std::vector<fake::FakeCell> answered;
  for (const auto& cell : cells) answered.push_back({.row = cell.row, .column = cell.column, .text = cell.text});
  fake::answerFirstTable(word, answered);
}

struct CellList : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};

  CellList() { host.edit1 = u"D:\\证书.docx"; }

  batch::CellListOutcome list() { return batch::listTemplateCells(host, std::chrono::seconds(15)); }
};

}  // namespace

TEST_F(CellList, ReadsEveryCellOfTheFirstTableWithWordHiddenAndWritesNothing) {
  // Word's texts end in the end-of-cell mark
  answerTable(word, {{1, 1, u"姓名\r\a"}, {1, 2, u"\r\a"}, {2, 1, u"奖项\r\a"}});
  const batch::CellListOutcome outcome = list();
  EXPECT_EQ(outcome.cells, (std::vector<batch::ListedCell>{{1, 1, u"姓名"}, {1, 2, u""}, {2, 1, u"奖项"}}));
  EXPECT_FALSE(outcome.stopped);
  Lines expected = Lines{"stop?"} + fake::startLines(false) + Lines{"read Edit1"} +
                   fake::openLines(base::toUtf8(batch::templatePathForWord(u"D:\\证书.docx"))) +
                   Lines{"status 状态：正在读取表格", "get Doc.Tables", "get Doc.Tables.Count",
                         "call Doc.Tables.Item(i4 1) -> result", "get Doc.Tables.Item.Range", "get " + kCells,
                         "get " + kCells + ".Count"};
  for (int i = 1; i <= 3; ++i) {
    expected = expected + Lines{"call " + kCells + ".Item(i4 " + std::to_string(i) + ") -> result",
                                "get " + kCells + ".Item.RowIndex", "get " + kCells + ".Item.ColumnIndex",
                                "get " + kCells + ".Item.Range", "get " + kCells + ".Item.Range.Text"};
  }
  EXPECT_EQ(log, expected + fake::kStoryWalkLines + Lines{"call Doc.Close(i4 0)"} + fake::kQuitLines);
  EXPECT_EQ(word.liveObjects(), 0);
}

// The placeholders are listed with the cells, or without them in a template that has no table,
// each once with where it stands and how often, those of the main text in a table apart from the
// others; only the main text is searched, to ask Word which lie in a table, and nothing is written.
TEST_F(CellList, ListsThePlaceholdersOfEveryStoryWithOrWithoutATable) {
  word.stories({{1, u"兹授予{{1}}同志，{{1}}，{{奖项}}\r{{1}}\r\a{{日期}}\r\a\r\a结束\r"},
                {5, u"{{1}}\r"},
                {7, u"{{奖项}}\r"},
                {7, u"第二节 {{奖项}} {{日期\r"}});
  answerTable(word, {{1, 1, u"姓名\r\a"}});
  batch::CellListOutcome outcome = list();
  EXPECT_TRUE(outcome.hasTable);
  EXPECT_EQ(base::toUtf8(batch::placeholderListText(outcome.placeholders)),
            "占位符 {{1}}：正文 2 处，表格 1 处，文本框 1 处\n"
            "占位符 {{奖项}}：正文 1 处，页眉 2 处\n"
            "占位符 {{日期}}：表格 1 处\n"
            "没有闭合的占位符（页眉）：{{日期\n");
  const auto searched = [&](const std::string& what) {
    return std::ranges::count_if(log, [&](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  // The five occurrences of the main text, each found once and asked about; nothing else.
  EXPECT_EQ(searched(".Find.Execute("), 5);
  EXPECT_EQ(searched(".Information(i4 12)"), 5);
  EXPECT_EQ(searched("put Doc.StoryRanges.Item.Duplicate.Duplicate"), 0);
  EXPECT_EQ(word.storyText(1), u"兹授予{{1}}同志，{{1}}，{{奖项}}\r{{1}}\r\a{{日期}}\r\a\r\a结束\r");

  word.answer("Doc.Tables.Count", Variant(0));
  outcome = list();
  EXPECT_FALSE(outcome.hasTable);
  EXPECT_EQ(outcome.placeholders.found.size(), 7u);
}

TEST(CellListText, ARowPerLineWithCoveredPositionsAndTextsOnOneLine) {
  const std::vector<batch::ListedCell> cells = {
      {1, 1, u"R1C1"}, {1, 2, u"MERGED"}, {1, 3, u""},
      // (2,2) is covered by the cell merged down from row 1
      {2, 1, u"第一段\r第二段\v换行"}, {2, 3, u"a\tb"},
      // a row of fewer cells, and one with a nested table's marks in it
      {3, 1, u"OUTER\rINNER\r\a\r"}};
  EXPECT_EQ(base::toUtf8(batch::cellListText(cells)),
            "第 1 行：[1] R1C1 | [2] MERGED | [3] （空）\n"
            "第 2 行：[1] 第一段↵第二段↵换行 | [2] （被上方合并的单元格占用） | [3] a b\n"
            "第 3 行：[1] OUTER↵INNER↵↵\n");
}

TEST(CellListFailure, ShutsWordDownAndSaysWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(fake::FakeWordServer&)> arrange;
    std::u16string text;
  };
  const Case cases[] = {
      {"a template without a table", [](auto& word) { word.answer("Doc.Tables.Count", Variant(0)); },
       u"模板中既没有表格，也没有 {{1}} 或 {{姓名}} 这样的占位符：要填写的单元格须在模板的第一个表格里，"
       u"或在模板中要填写的地方写上占位符"},
      {"Word failing on a cell",
       [](auto& word) {
         answerTable(word, {{1, 1, u"A\r\a"}});
         word.failOn("get " + kCells + ".Item.Range", fake::wordSays(u"无法读取单元格"));
       },
       u"无法读取单元格"},
  };
  for (const auto& c : cases) {
    Lines log;
    fake::FakeWordServer failing{log};
    fake::RecordingHost host{log};
    host.edit1 = u"t.docx";
    c.arrange(failing);
    try {
      batch::listTemplateCells(host, std::chrono::seconds(15));
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.text(), c.text) << c.what;
    }
    EXPECT_EQ(Lines(log.end() - 6, log.end()), Lines{"call Doc.Close(i4 0)"} + fake::kQuitLines) << c.what;
    EXPECT_EQ(failing.liveObjects(), 0) << c.what;
  }
}

TEST_F(CellList, AStopBeforeWordStartsStartsNothing) {
  host.stop = true;
  EXPECT_TRUE(list().stopped);
  EXPECT_EQ(log, Lines{"stop?"});
  EXPECT_EQ(word.creations(), 0);
}
