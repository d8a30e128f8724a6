// Placeholders filled by the run, against the recording fake: where they are looked for, what each
// copy writes over them and reads back, and what is refused before the first copy.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Utf.h"
#include "batch/PrintRun.h"
#include "tests/support/ConnectionTraffic.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"

using testsupport::Lines;

namespace {

class PlaceholderRun : public ::testing::Test {
 protected:
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};
  batch::RunSettings settings{.pause = std::chrono::milliseconds(0)};

  // Each copy's stories as Word held them when the copy went out, by type and place.
  struct Copies : batch::CopyOutput {
    fake::FakeWordServer* word = nullptr;
    std::vector<std::vector<std::u16string>> stories;
    std::vector<std::pair<int, int>> read;
    void output(TqozWord&, const batch::CopyRecord&) override {
      std::vector<std::u16string> texts;
      for (const auto& [type, index] : read) texts.push_back(word->storyText(type, index));
      stories.push_back(std::move(texts));
    }
  } copies;

  PlaceholderRun() {
    host.edit1 = u"D:\\证书.docx";
    host.edit2 = u"2";
    host.edit3 = u"3";
    host.edit4 = u"获奖者：";
    copies.word = &word;
    settings.output = &copies;
  }

  std::u16string runFailure() {
    try {
      batch::runBatchPrint(host, settings);
    } catch (const base::Failure& failure) {
      return failure.text();
    }
    return {};
  }

  // The log's lines from the first that starts with from, up to the one before the first after
  // it that starts with to.
  Lines between(const std::string& from, const std::string& to) const {
    Lines part;
    bool in = false;
    for (const std::string& line : log) {
      if (!in && line.starts_with(from)) in = true;
      else if (in && line.starts_with(to)) break;
      if (in) part.push_back(line);
    }
    return part;
  }
};

}  // namespace

TEST_F(PlaceholderRun, EveryStoryGetsItsFieldsInEachCopyWithTheNamesCellAsBefore) {
  word.stories({{1, u"兹授予{{1}}同志「{{奖项}}」\r"},
                {5, u"{{姓名}}\r"},
                {5, u"又一个框 {{1}}\r"},
                {7, u"｛｛ 2 ｝｝\r"}});
  copies.read = {{1, 0}, {5, 0}, {5, 1}, {7, 0}};
  host.memo = u"姓名\t奖项\n张三\t一等奖\n李四\t二\v等奖\n";
  settings.headerRow = true;
  EXPECT_EQ(runFailure(), u"");
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(copies.stories, (std::vector<Texts>{
                                Texts{u"兹授予张三同志「一等奖」\r", u"张三\r", u"又一个框 张三\r", u"一等奖\r"},
                                Texts{u"兹授予李四同志「二\v等奖」\r", u"李四\r", u"又一个框 李四\r", u"二\v等奖\r"}}));
  // Found once, before the first copy: each placeholder of a story searched for as often as the
  // story holds it, from where the last match ended, and the range of each match kept.
  const auto finding = [](const std::string& story, const std::string& text) {
    return Lines{"call " + story + ".Duplicate.Find.Execute(FindText:=str \"" + text +
                     "\", MatchCase:=bool -1, MatchWholeWord:=bool 0, MatchWildcards:=bool 0, MatchSoundsLike:=bool 0, "
                     "MatchAllWordForms:=bool 0, Forward:=bool -1, Wrap:=i4 0, Format:=bool 0) -> result",
                 "get " + story + ".Duplicate.Duplicate", "call " + story + ".Duplicate.Collapse(i4 0)"};
  };
  const auto searching = [](const std::string& story) {
    return Lines{"get " + story + ".Duplicate", "get " + story + ".Duplicate.Find",
                 "put " + story + ".Duplicate.Find.MatchByte = bool -1"};
  };
  const std::string body = "Doc.StoryRanges.Item", next = body + ".NextStoryRange";
  EXPECT_EQ(between("get Doc.StoryRanges.Item.Text", "stop?"),
            (Lines{"get " + body + ".Text", "count lines", "read line 0"} + searching(body) + finding(body, "{{1}}") + searching(body) +
                finding(body, "{{奖项}}") + Lines{"get " + body + ".Text"} + searching(body) +
                finding(body, "{{姓名}}") + Lines{"get " + next + ".Text"} + searching(next) + finding(next, "{{1}}") +
                Lines{"get " + body + ".Text"} + searching(body) + finding(body, "｛｛ 2 ｝｝") +
                // the lines counted, looked through for photos, then the first one's copy
                Lines{"count lines", "read line 1", "read line 2", "read line 1", "read line 2", "read line 1"}));
  // Each copy: the name's cell, every placeholder written over, then all read back, each
  // placeholder's story last, to see that none of them is left.
  const std::string site = body + ".Duplicate.Duplicate", nextSite = next + ".Duplicate.Duplicate";
  EXPECT_EQ(between("get Doc.tables", "stop?"),
            (fake::cellWriteLines(2, 3, "获奖者：张三") +
                Lines{"put " + site + ".Text = str \"张三\"", "put " + site + ".Text = str \"一等奖\"",
                      "put " + site + ".Text = str \"张三\"", "put " + nextSite + ".Text = str \"张三\"",
                      "put " + site + ".Text = str \"一等奖\""} +
                fake::kCellReadLines +
                Lines{"get " + site + ".Text", "get " + site + ".Text", "get " + site + ".Text", "get " + nextSite + ".Text",
                      "get " + site + ".Text", "get " + body + ".Text", "get " + body + ".Text", "get " + next + ".Text",
                      "get " + body + ".Text"}));
}

// Before the first copy, nothing printed: each refusal says what to do.
TEST_F(PlaceholderRun, ThoseNoColumnOfTheListAnswersAreRefusedBeforeTheFirstCopy) {
  struct Case {
    std::vector<fake::StoryText> stories;
    std::u16string memo;
    bool headerRow;
    std::u16string failure;
  };
  const Case cases[] = {
      {{{1, u"{{1}} {{3}}\r"}}, u"张三\t一等奖\n", false,
       u"模板的正文中的占位符“{{3}}”没有对应的列：名单只有 2 列。请改正模板中的占位符，或在名单中加上这一列"
       u"（有列名时请说明第一行是列名）"},
      {{{1, u"\r"}, {7, u"{{奖项}}\r"}}, u"张三\t一等奖\n", false,
       u"模板的页眉中的占位符“{{奖项}}”没有对应的列：名单只有 2 列。请改正模板中的占位符，或在名单中加上这一列"
       u"（有列名时请说明第一行是列名）"},
      {{{5, u"{{部门}}\r"}}, u"姓名\t奖项\n张三\t一等奖\n", true,
       u"模板的文本框中的占位符“{{部门}}”没有对应的列：名单的列是 “姓名”、“奖项”。请改正模板中的占位符，或在名单中加上这一列"},
      {{{1, u"兹授予{{姓名同志\r"}}, u"张三\n", false,
       u"模板的正文中有一个没有闭合的占位符“{{姓名同志”：请在模板中把它写完整，如“{{姓名}}”，再开始打印"},
  };
  for (const Case& c : cases) {
    log.clear();
    word.stories(c.stories);
    host.memo = c.memo;
    settings.headerRow = c.headerRow;
    EXPECT_EQ(runFailure(), c.failure) << base::toUtf8(c.memo);
    EXPECT_TRUE(copies.stories.empty());
    EXPECT_EQ(std::ranges::count(log, std::string("call Doc.Close(i4 0)")), 1);
  }
}

// With both boxes empty the name goes where its placeholders are, and no cell is written; the
// boxes' own checks stay when the template has no placeholder for the name.
TEST_F(PlaceholderRun, WithTheBoxesEmptyTheNameGoesOnlyToItsPlaceholders) {
  host.edit2 = u" ";
  host.edit3 = u"";
  host.memo = u"张三\n";
  copies.read = {{1, 0}};
  word.stories({{1, u"兹授予{{1}}同志\r"}});
  EXPECT_EQ(runFailure(), u"");
  EXPECT_EQ(copies.stories, std::vector<std::vector<std::u16string>>{{u"兹授予张三同志\r"}});
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("get Doc.tables"); }), 0);

  word.stories({{1, u"兹授予{{2}}同志\r"}});
  host.memo = u"张三\t一等奖\n";
  EXPECT_EQ(runFailure(), u"'''' is not a valid integer value");  // the column's box, read first
}

// Word's Find reads "^" as a code and takes no longer text than 255 characters: the values go
// in through the range's text, as they stand.
TEST_F(PlaceholderRun, AValueOfAnyLengthAndCharactersIsWrittenAsItStands) {
  const std::u16string value = std::u16string(300, u'长') + u"^p^&";
  host.memo = u"名^称\n" + value + u"\n";
  settings.headerRow = true;
  copies.read = {{1, 0}};
  word.stories({{1, u"{{名^称}}\r"}});
  EXPECT_EQ(runFailure(), u"");
  EXPECT_EQ(copies.stories, std::vector<std::vector<std::u16string>>{{value + u"\r"}});
  EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) {
              return line.find("FindText:=str \"{{名^^称}}\"") != std::string::npos;
            }),
            1);
}

TEST_F(PlaceholderRun, ACopyWordHoldsOtherwiseThanWrittenIsHeldBack) {
  host.memo = u"张三\n李四\n";
  word.stories({{1, u"兹授予{{1}}同志\r"}});
  word.answer("Doc.StoryRanges.Item.Duplicate.Duplicate.Text", [](const fake::Request& request) {
    return request.kind == "get" ? automation::Variant(u"张") : automation::Variant();
  });
  EXPECT_EQ(runFailure(),
            u"第 1 份（张三）没有打印：正文中的“{{1}}”写入的是“张三”，Word 中读出的却是“张”。"
            u"请检查模板中的这个占位符和名单中的这一行，改正后从第 1 个姓名继续");
  EXPECT_TRUE(copies.stories.empty());
}

// Word took the write, but the placeholder still stands in the story.
TEST_F(PlaceholderRun, ACopyWithAPlaceholderLeftIsHeldBack) {
  host.memo = u"张三\n";
  word.stories({{1, u"兹授予{{1}}同志\r"}});
  word.answer("Doc.StoryRanges.Item.Text", automation::Variant(u"兹授予{{1}}同志\r"));
  EXPECT_EQ(runFailure(),
            u"第 1 份（张三）没有打印：正文中的“{{1}}”在写入“张三”之后仍在Word 的文档中。"
            u"请检查模板中的这个占位符和名单中的这一行，改正后从第 1 个姓名继续");
}

TEST_F(PlaceholderRun, OneWordFindsLessOftenThanItsTextHoldsIsRefused) {
  host.memo = u"张三\n";
  word.stories({{1, u"{{1}}、{{1}}\r"}});
  int executed = 0;
  word.answer("Doc.StoryRanges.Item.Duplicate.Find.Execute",
              [&](const fake::Request&) { return automation::Variant::boolean(++executed == 1); });
  EXPECT_EQ(runFailure(),
            u"模板的正文中有 2 处“{{1}}”，Word 却只找到了 1 处：这个占位符里可能有隐藏的文字、域或修订，请在模板中删去它并重新输入，"
            u"再开始打印");
  EXPECT_EQ(executed, 2);
  EXPECT_TRUE(copies.stories.empty());
}

// Given a field by hand, a placeholder takes it whatever it names, with or without a header row.
TEST_F(PlaceholderRun, APlaceholderGivenAFieldByHandTakesItWhateverItNames) {
  word.stories({{1, u"{{姓名}}：{{奖}}\r"}});
  copies.read = {{1, 0}};
  host.memo = u"张三\t一等奖\n";
  settings.placeholderFields = {{.placeholder = u"{{奖}}", .field = 2}, {.placeholder = u"{{姓名}}", .field = 1}};
  EXPECT_EQ(runFailure(), u"");
  EXPECT_EQ(copies.stories, std::vector<std::vector<std::u16string>>{{u"张三：一等奖\r"}});
  // The list's columns are never asked for: no line is read before the names are counted.
  const Lines finding = between("get Doc.StoryRanges.Item.Text", "count lines");
  EXPECT_TRUE(std::ranges::none_of(finding, [](const std::string& line) { return line.starts_with("read line"); }));
}
