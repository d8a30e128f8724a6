// The print run's order of reads, calls, status texts and pauses, against the recording fake,
// with the host and Word logging into one list.

#include "PrintRun.h"

#include <gtest/gtest.h>

#include <functional>

#include "FakeWordServer.h"
#include "Lines.h"
#include "RecordingHost.h"
#include "NameList.h"
#include "TextRules.h"
#include "automation/Utf.h"

using automation::AutomationError;
using automation::Variant;
using testsupport::Lines;
using fake::wordSays;

namespace {

// Word returns once the page is spooled, so the next name cannot reach this copy.
const std::string kPrint = "call Doc.PrintOut(Background:=bool 0)";

// Not stopped yet: Word started and the template opened, then the list's lines counted and each
// read once to count the names.
Lines opening(const std::string& path, int lines) {
  Lines entries{"stop?",
                "put App.visible = bool -1",
                "read Edit1",
                "put App.AutomationSecurity = i4 3",
                "get App.documents",
                "call App.documents.open(str \"" + path +
                    "\", ReadOnly:=bool -1, AddToRecentFiles:=bool 0, ConfirmConversions:=bool 0) -> result",
                "count lines"};
  for (int i = 0; i < lines; ++i) entries.push_back("read line " + std::to_string(i));
  return entries;
}

Lines cellWrite(int row, int column, const std::string& text) {
  return {"get Doc.tables",
          "call Doc.tables.Item(i4& 1) -> result",
          "call Doc.tables.Item.Cell(i4& " + std::to_string(row) + ", i4& " + std::to_string(column) + ") -> result",
          "get Doc.tables.Item.Cell.Range",
          "put Doc.tables.Item.Cell.Range.Text = str \"" + text + "\""};
}

// A name's turn up to its print: its line read, not stopped, status, the three boxes in their
// order, cell, print.
Lines printing(int line, const std::string& name, int row, int column, const std::string& cell) {
  return Lines{"read line " + std::to_string(line),
               "stop?",
               "status 状态：正在打印" + name,
               "read Edit3",
               "read Edit4",
               "read Edit2"} +
         cellWrite(row, column, cell) + Lines{kPrint};
}

// One printed name: its turn and the pause after it.
Lines turn(int line, const std::string& name, int row, int column, const std::string& cell) {
  return printing(line, name, row, column, cell) + fake::pauseEntries();
}

// The template closed unsaved, then Word quit, as nothing else is open in it.
const Lines kShutDown = {"call Doc.Close(i4 0)", "get App.documents", "get App.documents.Count",
                         "call App.quit(i4 0)"};
const Lines kClosing = kShutDown + Lines{"status 状态：完成任务"};

// Runs and returns the text of the failure that ended the run, empty when none did.
std::u16string runFailure(batch::RunHost& host) {
  try {
    batch::runBatchPrint(host);
  } catch (const automation::Failure& failure) {
    return failure.text();
  }
  return {};
}

struct PrintRun : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};

  PrintRun() {
    host.edit1 = u"D:\\证书.docx";
    host.edit2 = u"2";
    host.edit3 = u"3";
    host.edit4 = u"获奖者：";
  }
};

}  // namespace

TEST_F(PrintRun, PrintsEachNonBlankNameTrimmedWithAPauseAfterEach) {
  host.memo = u"  张三 \n\n \t\r\n李四\n";
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(log, (opening("D:\\证书.docx", 4) + turn(0, "张三", 2, 3, "获奖者：张三") +
                     Lines{"read line 1", "read line 2"} + turn(3, "李四", 2, 3, "获奖者：李四") + kClosing));
  EXPECT_EQ(host.status, u"状态：完成任务");
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(PrintRun, ListWithoutNamesOpensClosesAndFinishesWithoutPausing) {
  for (const char16_t* memo : {u"", u"\n\n", u" \t \r\n\u0001"}) {
    log.clear();
    host.memo = memo;
    host.status = u"状态：";
    EXPECT_EQ(runFailure(host), u"");
    const int lines = batch::NameList(memo).lineCount();
    Lines expected = opening("D:\\证书.docx", lines);
    for (int i = 0; i < lines; ++i) expected.push_back("read line " + std::to_string(i));
    EXPECT_EQ(log, expected + kClosing) << automation::toUtf8(memo);
    EXPECT_EQ(host.pumps(), 0);
  }
}

// A line of only white space would print a blank copy: it is skipped, and not counted as a name.
TEST_F(PrintRun, LinesOfOnlyWhiteSpaceAreBlankAndSpacesAroundANameStayAndThePrefixIsNotTrimmed) {
  host.memo = u"\u3000\u3000\n\u00A0 \t\u2003\n\u3000王五\u00A0";
  host.edit4 = u" 致 ";
  host.edit2 = u" 1";
  host.edit3 = u"$2";
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(log, (opening("D:\\证书.docx", 3) + Lines{"read line 0", "read line 1"} +
                  turn(2, "\u3000王五\u00A0", 1, 2, " 致 \u3000王五\u00A0") + kClosing));
  ASSERT_EQ(host.progress.size(), 1u);
  EXPECT_EQ(host.progress[0].total, 1);
}

TEST_F(PrintRun, BadBoxStopsTheRunShowingItsTextAndShutsWordDown) {
  struct Case {
    std::u16string row, column;
    std::u16string message;
    Lines readsAfterStatus;
  };
  const Case cases[] = {
      {u"x", u"2.0", u"''2.0'' is not a valid integer value", {"read Edit3"}},
      {u"2 ", u"3", u"''2 '' is not a valid integer value", {"read Edit3", "read Edit4", "read Edit2"}},
      {u"", u"3", u"'''' is not a valid integer value", {"read Edit3", "read Edit4", "read Edit2"}},
  };
  for (const auto& c : cases) {
    log.clear();
    host.memo = u"张三\n李四";
    host.edit2 = c.row;
    host.edit3 = c.column;
    EXPECT_EQ(runFailure(host), c.message);
    EXPECT_EQ(log, (opening("D:\\证书.docx", 2) + Lines{"read line 0", "stop?", "status 状态：正在打印张三"} +
                    c.readsAfterStatus + kShutDown));
    EXPECT_EQ(host.status, u"状态：正在打印张三");
  }
}

TEST_F(PrintRun, WordFailureMidRunClosesWithoutSavingQuitsAndKeepsTheFailedName) {
  word.failOn("call Doc.PrintOut", wordSays(u"打印机没有响应。"), 2);
  host.memo = u"张三\n李四\n王五";
  EXPECT_EQ(runFailure(host), u"打印机没有响应。");
  const Lines expected = opening("D:\\证书.docx", 3) + turn(0, "张三", 2, 3, "获奖者：张三") +
                         printing(1, "李四", 2, 3, "获奖者：李四") + kShutDown;
  EXPECT_EQ(log, expected);
  EXPECT_EQ(host.status, u"状态：正在打印李四");
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(PrintRun, FailuresOfTheShutDownNeverHideTheFirstFailure) {
  word.failOn("call Doc.tables.Item", wordSays(u"The requested member of the collection does not exist."));
  word.failOn("call Doc.Close", wordSays(u"close failed"), 0);
  word.failOn("call App.quit", wordSays(u"quit failed"), 0);
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"The requested member of the collection does not exist");
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kShutDown.size()), log.end()), kShutDown);
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(PrintRun, FailureWhileClosingOrQuittingAtTheEndIsReported) {
  struct Case {
    const char* failing;
    std::u16string message;
    Lines tail;
  };
  const Case cases[] = {
      // the document goes with its failed close, and Word is still quit on the way out
      {"call Doc.Close", u"文档已被关闭", kShutDown},
      {"call App.quit", u"Word 没有响应", kShutDown},
  };
  for (const auto& c : cases) {
    Lines ownLog;
    fake::FakeWordServer failingWord(ownLog);
    fake::RecordingHost ownHost(ownLog);
    ownHost.edit1 = u"t.docx", ownHost.edit2 = u"1", ownHost.edit3 = u"1";
    ownHost.memo = u"张三";
    failingWord.failOn(c.failing, wordSays(c.message.c_str()));
    EXPECT_EQ(runFailure(ownHost), c.message) << c.failing;
    EXPECT_EQ(Lines(ownLog.end() - static_cast<long>(c.tail.size()), ownLog.end()), c.tail) << c.failing;
    EXPECT_EQ(ownHost.status, u"状态：正在打印张三") << c.failing;
    EXPECT_EQ(failingWord.liveObjects(), 0);
  }
}

TEST(PrintRunStart, WordThatCannotStartStopsBeforeReadingAnything) {
  Lines log;
  fake::RecordingHost host(log);
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"无法启动 Word：Invalid class string, ProgID: \"Word.application\"");
  EXPECT_EQ(log, Lines{"stop?"});
  EXPECT_EQ(host.status, u"状态：");
}

TEST_F(PrintRun, WordThatCannotBeShownIsReportedAndQuit) {
  word.failOn("put App.visible", wordSays(u"拒绝访问。"));
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"无法启动 Word：拒绝访问。");
  EXPECT_EQ(log, (Lines{"stop?", "put App.visible = bool -1", "get App.documents", "get App.documents.Count",
                        "call App.quit(i4 0)"}));
}

TEST_F(PrintRun, TemplateThatCannotBeOpenedStopsBeforeTheFirstNameAndQuitsWord) {
  word.failOn("call App.documents.open", wordSays(u"此文件不存在。"));
  host.edit1 = u" D:\\缺少.docx";
  host.memo = u"张三";
  const std::u16string failure = runFailure(host);
  EXPECT_EQ(failure, u"无法打开模板文件“ D:\\缺少.docx”：此文件不存在。");
  EXPECT_EQ(batch::withFullStop(failure), failure + u".");
  Lines expected = opening(" D:\\缺少.docx", 0);
  expected.pop_back();  // the list is never counted
  EXPECT_EQ(log, (expected + Lines{"get App.documents", "get App.documents.Count", "call App.quit(i4 0)"}));
  EXPECT_EQ(host.status, u"状态：");
}

TEST_F(PrintRun, DocumentTheUserOpensDuringAPauseKeepsWordRunning) {
  host.memo = u"张三\n李四";
  host.onPump = [&](int pump) {
    if (pump == 10) word.answer("App.documents.Count", Variant(std::int32_t{1}));
  };
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(
      log,
      (opening("D:\\证书.docx", 2) + turn(0, "张三", 2, 3, "获奖者：张三") + turn(1, "李四", 2, 3, "获奖者：李四") +
       Lines{"call Doc.Close(i4 0)", "get App.documents", "get App.documents.Count", "status 状态：完成任务"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(PrintRunStop, EndsTheRunAtItsNextQuestionAndTheStatusSaysHowManyWerePrinted) {
  const auto pauseRounds = [](int rounds) {
    Lines entries = fake::pauseEntries();
    entries.resize(static_cast<std::size_t>(rounds) * 3);
    return entries;
  };
  const auto closedAfter = [](int printed) {
    return kShutDown + Lines{"status 状态：已停止，打印了 " + std::to_string(printed) + " 份"};
  };
  const Lines opened = opening("t.docx", 2);
  struct Case {
    const char* when;
    // asks for the stop at its moment
    std::function<void(fake::FakeWordServer&, fake::RecordingHost&)> arrange;
    Lines expected;
  };
  const Case cases[] = {
      // a front end still reading its names: Word is not even started
      {"before the run", [](auto&, auto& host) { host.stop = true; },
       Lines{"stop?", "status 状态：已停止，打印了 0 份"}},
      // Ctrl+C while the office starts: the template is opened and closed again, nothing printed
      {"while Word starts",
       [](auto& word, auto& host) {
         word.answer("App.visible", [&host](const fake::Request&) {
           host.stop = true;
           return Variant();
         });
       },
       opened + Lines{"read line 0", "stop?"} + closedAfter(0)},
      {"in the first pause's 20th round",
       [](auto&, auto& host) { host.onPump = [&host](int pump) { host.stop = pump == 20; }; },
       opened + printing(0, "张三", 1, 1, "张三") + pauseRounds(20) + closedAfter(1)},
      // all names printed, but the stop cut the last pause short: not "完成任务"
      {"in the last pause", [](auto&, auto& host) { host.onPump = [&host](int pump) { host.stop = pump == 52; }; },
       opened + turn(0, "张三", 1, 1, "张三") + printing(1, "李四", 1, 1, "李四") + pauseRounds(2) + closedAfter(2)},
  };
  for (const auto& c : cases) {
    Lines log;
    fake::FakeWordServer word(log);
    fake::RecordingHost host(log);
    host.edit1 = u"t.docx", host.edit2 = u"1", host.edit3 = u"1";
    host.memo = u"张三\n李四";
    c.arrange(word, host);
    EXPECT_EQ(runFailure(host), u"") << c.when;
    EXPECT_EQ(log, c.expected) << c.when;
    EXPECT_EQ(word.liveObjects(), 0) << c.when;
  }
}

TEST(PrintRunStop, CutsALongPauseShortWithinItsRound) {
  Lines log;
  fake::FakeWordServer word(log);
  fake::RecordingHost host(log);
  host.edit1 = u"t.docx", host.edit2 = u"1", host.edit3 = u"1";
  host.memo = u"张三";
  host.onPump = [&](int pump) { host.stop = pump == 3; };
  const auto outcome = batch::runBatchPrint(host, {.pause = std::chrono::hours(1)});
  EXPECT_EQ(outcome.printed, 1);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(std::count(log.begin(), log.end(), "sleep 100"), 3);
  EXPECT_EQ(host.status, u"状态：已停止，打印了 1 份");
}

TEST_F(PrintRun, EditsDuringAPauseTakeEffectFromTheNextName) {
  host.memo = u"张三\n李四";
  host.onPump = [&](int pump) {
    if (pump != 30) return;
    host.edit1 = u"other.docx";
    host.edit2 = u"4";
    host.edit3 = u"5";
    host.edit4 = u"优秀：";
    host.memo = u"张三\n赵六\n新增";
  };
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(log, (opening("D:\\证书.docx", 2) + turn(0, "张三", 2, 3, "获奖者：张三") + turn(1, "赵六", 4, 5, "优秀：赵六") +
                     kClosing));
}

TEST_F(PrintRun, ListClearedDuringAPauseEndsTheRunAtOnce) {
  host.memo = u"张三\n李四\n王五";
  host.onPump = [&](int pump) {
    if (pump == 1) host.memo.clear();
  };
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(log, (opening("D:\\证书.docx", 3) + turn(0, "张三", 2, 3, "获奖者：张三") +
                     Lines{"read line 1", "read line 2"} + kClosing));
  EXPECT_EQ(host.status, u"状态：完成任务");
}

TEST_F(PrintRun, LongNameIsPrintedOnce) {
  const std::u16string name(300, u'长');
  host.memo = name;
  host.edit4.clear();
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"" +
                                                    automation::toUtf8(name) + "\""),
            1);
}

TEST_F(PrintRun, TellsWhichNameOfHowManyAsItCountsThem) {
  host.memo = u"张三\n\n李四\n\n";
  host.onPump = [&](int pump) {
    if (pump == 1) host.memo = u"张三\n王五\n李四\n";  // a line that was blank is a name now
  };
  EXPECT_EQ(runFailure(host), u"");
  const std::vector<std::pair<int, int>> expected = {{1, 2}, {2, 2}, {3, 3}};
  std::vector<std::pair<int, int>> notices;
  for (const auto& p : host.progress) notices.emplace_back(p.number, p.total);
  EXPECT_EQ(notices, expected);
}

TEST_F(PrintRun, ThePauseTakesAsManyRoundsAsItsLengthNeeds) {
  const std::chrono::milliseconds lengths[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(250),
                                               std::chrono::milliseconds(100), std::chrono::milliseconds(3600 * 1000)};
  for (const auto length : lengths) {
    log.clear();
    host.memo = u"张三";
    try {
      batch::runBatchPrint(host, {.pause = length});
    } catch (const automation::Failure& failure) {
      ADD_FAILURE() << automation::toUtf8(failure.text());
    }
    EXPECT_EQ(log, (opening("D:\\证书.docx", 1) + printing(0, "张三", 2, 3, "获奖者：张三") +
                    fake::pauseEntries(length) + kClosing))
        << length.count() << " ms";
  }
}
