// The print run's order of reads, calls, status texts and pauses, against the recording fake,
// with the host and Word logging into one list.

#include "batch/PrintRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "base/Utf.h"
#include "batch/NameList.h"
#include "batch/TemplatePath.h"
#include "batch/TextRules.h"
#include "tests/support/ConnectionTraffic.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/automation/JobTitle.h"
#include "wordauto/automation/Status.h"

using automation::AutomationError;
using automation::Variant;
using testsupport::Lines;
using fake::wordSays;

namespace {

// Word returns once the page is spooled, so the next name cannot reach this copy.
const std::string kPrint = "call Doc.PrintOut(Background:=bool 0)";

// Not stopped yet: Word started and the template opened, then the list's lines counted and each
// read once to count the names.
// The path as Word gets it: made absolute on Windows.
std::string forWord(const std::string& typed) {
  return base::toUtf8(batch::templatePathForWord(base::fromUtf8(typed)));
}

Lines opening(const std::string& path, int lines) {
  Lines entries = Lines{"stop?"} + fake::startLines() + Lines{"read Edit1"} + fake::openLines(forWord(path)) +
                  fake::kStoryWalkLines + Lines{"count lines"};
  for (int i = 0; i < lines; ++i) entries.push_back("read line " + std::to_string(i));
  return entries;
}

// A name's turn up to its print: its line read, not stopped, status, the three boxes in their
// order, the cell written and read back, print.
Lines printing(int line, const std::string& name, int row, int column, const std::string& cell) {
  return Lines{"read line " + std::to_string(line),
               "stop?",
               "status 状态：正在打印" + name,
               "read Edit3",
               "read Edit4",
               "read Edit2"} +
         fake::cellWriteLines(row, column, cell) + fake::kCellReadLines + Lines{kPrint};
}

// One printed name: its turn and the pause after it.
Lines turn(int line, const std::string& name, int row, int column, const std::string& cell) {
  return printing(line, name, row, column, cell) + fake::pauseEntries();
}

// The template closed unsaved, then Word quit, as nothing else is open in it.
const Lines kShutDown = Lines{"call Doc.Close(i4 0)"} + fake::kQuitLines;
const Lines kClosing = kShutDown + Lines{"status 状态：完成任务"};

// Runs and returns the text of the failure that ended the run, empty when none did.
std::u16string runFailure(batch::RunHost& host, const batch::RunSettings& settings = {}) {
  try {
    batch::runBatchPrint(host, settings);
  } catch (const base::Failure& failure) {
    return failure.text();
  }
  return {};
}

// An output in Word's printer's place that keeps each filled copy's record.
struct Collected : batch::CopyOutput {
  std::vector<batch::CopyRecord> copies;
  void output(TqozWord&, const batch::CopyRecord& copy) override { copies.push_back(copy); }
};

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
  // During a pause the run holds Word and the template alone, no cell of a copy.
  int heldInAPause = 0;
  host.onPump = [&](int) { heldInAPause = std::max(heldInAPause, word.liveObjects()); };
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(heldInAPause, 2);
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
    EXPECT_EQ(log, expected + kClosing) << base::toUtf8(memo);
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
                         printing(1, "李四", 2, 3, "获奖者：李四") + kShutDown +
                         Lines{"status 状态：打印李四时出错，已打印 1 份；从第 2 个姓名继续"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(host.status, u"状态：打印李四时出错，已打印 1 份；从第 2 个姓名继续");
  EXPECT_EQ(word.liveObjects(), 0);
}

// Word holds the second copy's cell otherwise than it was written: that copy goes nowhere, and
// the run says what Word holds and where to go on; Word's own ways with line ends are no fault.
TEST_F(PrintRun, ACopyWordHoldsOtherwiseThanWrittenIsHeldBackAndNamed) {
  struct Case {
    const char* what;
    std::u16string prefix;
    // What Word holds of the second copy's cell, from what was put; none: as Word keeps it.
    std::function<std::u16string(const std::u16string&)> held;
    std::u16string failure;  // empty: both copies go out
  };
  const Case cases[] = {
      {"the text cut", u"获奖者：", [](const std::u16string& t) { return t.substr(0, t.size() - 1); },
       u"第 2 份（李四）没有打印：第 2 行第 3 列写入的是“获奖者：李四”，Word 中读出的却是“获奖者：李”。"
       u"请检查模板中的这个单元格和名单中的这一行，改正后从第 2 个姓名继续"},
      {"the cell left empty", u"获奖者：", [](const std::u16string&) { return std::u16string(); },
       u"第 2 份（李四）没有打印：第 2 行第 3 列写入的是“获奖者：李四”，Word 中读出的却是（空）。"
       u"请检查模板中的这个单元格和名单中的这一行，改正后从第 2 个姓名继续"},
      {"a line break dropped", u"获奖者\v", [](std::u16string t) { return t.erase(t.find(u'\v'), 1); },
       u"第 2 份（李四）没有打印：第 2 行第 3 列写入的是“获奖者↵李四”，Word 中读出的却是“获奖者李四”。"
       u"请检查模板中的这个单元格和名单中的这一行，改正后从第 2 个姓名继续"},
      {"CR LF and LF kept as paragraph marks, as Word keeps them", u"致\r\n全体\n", nullptr, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lines ownLog;
    fake::FakeWordServer ownWord(ownLog);
    fake::RecordingHost ownHost(ownLog);
    ownHost.edit1 = u"D:\\证书.docx", ownHost.edit2 = u"2", ownHost.edit3 = u"3", ownHost.edit4 = c.prefix;
    ownHost.memo = u"张三\n李四";
    std::u16string cell;
    int puts = 0;
    if (c.held)
      ownWord.answer("Doc.tables.Item.Cell.Range.Text", [&](const fake::Request& request) {
        if (request.kind == "put") {
          cell = ++puts == 2 ? c.held(request.positional.at(0).asString()) : request.positional.at(0).asString();
          return Variant();
        }
        return Variant(cell + u"\r\a");
      });
    EXPECT_EQ(runFailure(ownHost), c.failure);
    EXPECT_EQ(std::count(ownLog.begin(), ownLog.end(), kPrint), c.failure.empty() ? 2 : 1);
    if (c.failure.empty()) continue;
    // Nothing of the second copy went out: its cell was written and read, then Word was shut down.
    const Lines tail =
        fake::kCellReadLines + kShutDown + Lines{"status 状态：打印李四时出错，已打印 1 份；从第 2 个姓名继续"};
    EXPECT_EQ(Lines(ownLog.end() - static_cast<long>(tail.size()), ownLog.end()), tail);
    EXPECT_EQ(ownWord.liveObjects(), 0);
  }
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
  EXPECT_EQ(runFailure(host), u"没有找到 Word 或 WPS：请先安装 Microsoft Word 或 WPS Office");
  EXPECT_EQ(log, Lines{"stop?"});
  EXPECT_EQ(host.status, u"状态：");
}

TEST_F(PrintRun, WordThatCannotBeShownIsReportedAndQuit) {
  word.failOn("put App.visible", wordSays(u"拒绝访问。"));
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"无法启动 Word：拒绝访问。");
  EXPECT_EQ(log, (Lines{"stop?", "put App.visible = bool -1", "call App.quit(i4 0)"}));
}

TEST_F(PrintRun, TemplateThatCannotBeOpenedStopsBeforeTheFirstNameAndQuitsWord) {
  word.failOn("call App.documents.open", wordSays(u"此文件不存在。"));
  host.edit1 = u" D:\\缺少.docx";
  host.memo = u"张三";
  const std::u16string failure = runFailure(host);
  EXPECT_EQ(failure, u"无法打开模板文件“" + batch::templatePathForWord(host.edit1) + u"”：此文件不存在。");
  EXPECT_EQ(batch::withFullStop(failure), failure + u".");
  Lines expected = opening(" D:\\缺少.docx", 0);
  // No document to stop tracking in or to look for placeholders in, and the list is never counted.
  expected.resize(expected.size() - 2 - fake::kStoryWalkLines.size());
  EXPECT_EQ(log, expected + fake::kQuitLines);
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
       Lines{"call Doc.Close(i4 0)"} + fake::kReleaseLines + Lines{"status 状态：完成任务"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST(PrintRunStop, EndsTheRunAtItsNextQuestionAndTheStatusSaysHowManyWerePrinted) {
  const auto pauseRounds = [](int rounds) {
    Lines entries = fake::pauseEntries();
    entries.resize(1 + static_cast<std::size_t>(rounds) * 3);
    return entries;
  };
  const auto closedAfter = [](int printed, const std::string& goOn = "") {
    return kShutDown + Lines{"status 状态：已停止，打印了 " + std::to_string(printed) + " 份" + goOn};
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
      // Ctrl+C or a close while Word prints: the pause that follows sleeps no round
      {"while the copy prints",
       [](auto& word, auto& host) {
         word.answer("Doc.PrintOut", [&host](const fake::Request&) {
           host.stop = true;
           return Variant();
         });
       },
       opened + printing(0, "张三", 1, 1, "张三") + Lines{"stop?"} + closedAfter(1, "；从第 2 个姓名继续")},
      {"in the first pause's 20th round",
       [](auto&, auto& host) { host.onPump = [&host](int pump) { host.stop = pump == 20; }; },
       opened + printing(0, "张三", 1, 1, "张三") + pauseRounds(20) + closedAfter(1, "；从第 2 个姓名继续")},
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
                                                    base::toUtf8(name) + "\""),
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
    } catch (const base::Failure& failure) {
      ADD_FAILURE() << base::toUtf8(failure.text());
    }
    EXPECT_EQ(log, (opening("D:\\证书.docx", 1) + printing(0, "张三", 2, 3, "获奖者：张三") +
                    fake::pauseEntries(length) + kClosing))
        << length.count() << " ms";
  }
}

// Statuses that mean Word is missing, gone, busy or protected: advice in place of the system's
// words, which tell the user nothing they can act on.
TEST(PrintRunFailures, StatusesWordGivesWithoutWordsTheUserCanActOnComeWithAdvice) {
  namespace st = automation::status;
  using automation::AutomationError;
  struct Case {
    const char* failing;  // "" for the start
    std::uint32_t status;
    std::u16string message;
  };
  const std::u16string opening = u"无法打开模板文件“" + batch::templatePathForWord(u"D:\\证书.docx") + u"”：";
  const Case cases[] = {
      {"", st::kServerExecFailure,
       u"Word 没能启动：请先自己打开一次 Word，关闭它显示的对话框（如激活、许可协议、首次使用的设置），然后再试"},
      {"", st::kClassNotRegistered, u"没有找到 Word 或 WPS：请先安装 Microsoft Word 或 WPS Office"},
      {"call App.documents.open", st::word::kWrongPassword,
       opening + u"模板设有打开密码：请在 WPS 文字 中去掉密码后另存一份，再用它打印"},
      {"call Doc.PrintOut", st::kDisconnected, u"WPS 文字 已被关闭：打印没有完成，请重新开始打印（已打印的姓名可以从名单中删去）"},
      {"put Doc.tables.Item.Cell.Range.Text", st::kServerUnavailable,
       u"WPS 文字 已被关闭：打印没有完成，请重新开始打印（已打印的姓名可以从名单中删去）"},
      {"call Doc.PrintOut", st::kCallRejected, u"WPS 文字 正忙：请关闭 WPS 文字 中打开的对话框或菜单，然后再试"},
      // the server's own words where it has some, whatever the status
      {"call Doc.PrintOut", st::word::kCommandFailed, u"命令失败。"},
      {"call Doc.PrintOut", st::kDisconnected, u"办公软件在打印时退出了"},
  };
  for (const auto& c : cases) {
    Lines log;
    fake::FakeWordServer word(log);
    word.answer("App.Name", Variant(u"WPS 文字"));
    fake::RecordingHost host(log);
    host.edit1 = u"D:\\证书.docx", host.edit2 = u"1", host.edit3 = u"1";
    host.memo = u"张三";
    const bool described = c.message == u"命令失败。" || c.message == u"办公软件在打印时退出了";
    const auto error =
        described ? AutomationError::serverException(c.message, c.status) : AutomationError::failedStatus(c.status);
    if (*c.failing) {
      word.failOn(c.failing, error);
    } else {
      word.failCreation(error);
    }
    EXPECT_EQ(base::toUtf8(runFailure(host)), base::toUtf8(c.message)) << c.failing << " " << c.status;
  }
}

// Word's descriptions span lines with bare CRs and name the path the message names already.
TEST_F(PrintRun, WordsMultiLineDescriptionBecomesCleanLinesNamingThePathOnce) {
  const std::u16string path = batch::templatePathForWord(host.edit1);
  word.failOn("call App.documents.open",
              automation::AutomationError::serverException(
                  u"抱歉，找不到您的文件。该项目是否已移动、重命名或删除?\r (" + path + u")\r\n", 0x800A1436));
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"无法打开模板文件“" + path + u"”：抱歉，找不到您的文件。该项目是否已移动、重命名或删除?");
}

TEST_F(PrintRun, TellsTheFrontEndWhatAnsweredAsWord) {
  word.answer("App.Name", Variant(u"WPS 文字"));
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"");
  EXPECT_EQ(host.application, u"WPS 文字");
  EXPECT_FALSE(host.applicationWasRunning);
}

// What the message filter does while Word does not answer, played by the fake from inside the
// call: the watch the run installs for it.
TEST_F(PrintRun, StatusSaysWhileWordIsBusyOrSilentAndComesBackWhenItAnswers) {
  word.answer("Doc.PrintOut", [](const fake::Request&) {
    automation::CallWatch* watch = automation::currentCallWatch();
    watch->serverBusy();
    watch->serverBusy();  // said once
    watch->stillWaiting(std::chrono::seconds(14));
    watch->stillWaiting(std::chrono::seconds(15));
    watch->stillWaiting(std::chrono::seconds(16));
    EXPECT_FALSE(watch->cancelWanted(std::chrono::minutes(5)));
    return Variant();
  });
  host.memo = u"张三";
  EXPECT_EQ(runFailure(host), u"");
  const auto print = std::find(log.begin(), log.end(), kPrint);
  ASSERT_NE(print, log.end());
  EXPECT_EQ(Lines(print + 1, print + 5),
            (Lines{"status 状态：Word 正忙，正在重试：请关闭 Word 中打开的对话框或菜单",
                   "status 状态：Word 已经 15 秒没有响应，可能正在显示对话框：请查看 Word 的窗口", "stop?",
                   "status 状态：正在打印张三"}));
}

// A stop while Word does not answer gives the call up a moment later; Word is let go as it is,
// since a close or quit would wait for it just the same.
TEST_F(PrintRun, StopWhileWordDoesNotAnswerGivesTheCallUpAndLeavesWordAsItIs) {
  host.memo = u"张三\n李四";
  int prints = 0;
  word.answer("Doc.PrintOut", [&](const fake::Request&) {
    if (++prints == 1) return Variant();
    automation::CallWatch* watch = automation::currentCallWatch();
    EXPECT_FALSE(watch->cancelWanted(std::chrono::minutes(1)));
    host.stop = true;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!watch->cancelWanted(std::chrono::minutes(1))) {
      if (std::chrono::steady_clock::now() > bound) {
        ADD_FAILURE() << "never given up";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // as the filter is asked, now and then
    }
    throw automation::AutomationError::failedStatus(automation::status::kCallCanceled);
  });
  batch::RunOutcome outcome;
  EXPECT_NO_THROW(outcome = batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0)}));
  EXPECT_TRUE(outcome.stopped);
  EXPECT_TRUE(outcome.wordLeftAsIs);
  EXPECT_EQ(outcome.printed, 1);
  EXPECT_EQ(log.back(), "status 状态：已停止，打印了 1 份；从第 2 个姓名继续；Word 没有响应，已保持原样：请到 Word 的窗口中处理它");
  // nothing sent after the call given up, only the stop asked after
  const auto lastPrint = std::find(log.rbegin(), log.rend(), kPrint).base();
  EXPECT_EQ(std::count(lastPrint, log.end() - 1, "stop?"), log.end() - 1 - lastPrint);
  EXPECT_EQ(word.liveObjects(), 0);     // and nothing held
}

// Without a stop a failed call is a failure like any other, and Word is shut down.
TEST_F(PrintRun, CallTurnedAwayWithoutAStopIsAFailure) {
  word.failOn("call Doc.PrintOut", automation::AutomationError::failedStatus(automation::status::kCallCanceled));
  host.memo = u"张三";
  EXPECT_NE(runFailure(host), u"");
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kShutDown.size()), log.end()), kShutDown);
}

// Another output in Word's printer's place: each filled copy reaches it with its record, and Word
// prints nothing.
TEST_F(PrintRun, FilledCopiesGoToTheOutputTheSettingsName) {
  Collected collected;
  host.memo = u"张三\n\n李四";
  batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .output = &collected});
  ASSERT_EQ(collected.copies.size(), 2u);
  EXPECT_EQ(collected.copies[1].name, u"李四");
  ASSERT_EQ(collected.copies[1].cells.size(), 1u);
  EXPECT_EQ(collected.copies[1].cells[0].row, 2);
  EXPECT_EQ(collected.copies[1].cells[0].column, 3);
  EXPECT_EQ(collected.copies[1].cells[0].text, u"获奖者：李四");
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 0);
  EXPECT_EQ(log.back(), "status 状态：完成任务");
}

// A run may start further down the list: the names before the one asked for are skipped, and the
// copies are numbered by their place in the whole list, as the run that stopped numbered them.
TEST_F(PrintRun, StartsFromTheNameAskedForAndNumbersTheCopiesByTheirPlaceInTheList) {
  Collected collected;
  host.memo = u"张三\n\n李四\n  王五 ";
  const auto outcome =
      batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .output = &collected, .firstName = 2});
  ASSERT_EQ(collected.copies.size(), 2u);
  EXPECT_EQ(collected.copies[0].number, 2);
  EXPECT_EQ(collected.copies[0].title, u"0002-李四");
  EXPECT_EQ(collected.copies[1].title, u"0003-王五");
  ASSERT_EQ(host.progress.size(), 2u);
  EXPECT_EQ(host.progress[0].number, 2);
  EXPECT_EQ(host.progress[1].number, 3);
  EXPECT_EQ(host.progress[1].total, 3);
  EXPECT_EQ(outcome.printed, 2);
  EXPECT_EQ(outcome.goOnFrom, 0);
  EXPECT_EQ(host.status, u"状态：完成任务");
}

// Word's printer gets each copy's job under the copy's title, for a server that titles jobs.
TEST_F(PrintRun, EachPrintedCopysJobIsTitledAfterTheCopy) {
  std::vector<std::u16string> titles;
  word.answer("Doc.PrintOut", [&](const fake::Request&) {
    titles.push_back(automation::currentJobTitle());
    return Variant();
  });
  host.memo = u"张三\n李四";
  batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0)});
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"0001-张三", u"0002-李四"}));
  EXPECT_EQ(automation::currentJobTitle(), u"");
}

// A run that ended before its list did says where to go on, and so does the outcome, which a
// failed run leaves where the caller asked for it.
TEST(PrintRunGoOn, StopsAndFailuresSayWhichNameToGoOnFrom) {
  struct Case {
    const char* when;
    int firstName;
    std::function<void(fake::FakeWordServer&, fake::RecordingHost&)> arrange;
    bool fails;
    std::u16string status;
    int goOnFrom;
  };
  const auto stopOnPrint = [](int occurrence) {
    return [occurrence](fake::FakeWordServer& word, fake::RecordingHost& host) {
      auto prints = std::make_shared<int>(0);
      word.answer("Doc.PrintOut", [&host, prints, occurrence](const fake::Request&) {
        if (++*prints == occurrence) host.stop = true;
        return Variant();
      });
    };
  };
  const Case cases[] = {
      {"stopped after the first", 1, stopOnPrint(1), false, u"状态：已停止，打印了 1 份；从第 2 个姓名继续", 2},
      {"stopped after the last", 1, stopOnPrint(3), false, u"状态：已停止，打印了 3 份", 0},
      {"stopped at once, started further down", 2,
       [](auto&, auto& host) { host.stop = true; }, false, u"状态：已停止，打印了 0 份；从第 2 个姓名继续", 2},
      {"the second fails", 1,
       [](auto& word, auto&) { word.failOn("call Doc.PrintOut", wordSays(u"打印机没有响应。"), 2); }, true,
       u"状态：打印李四时出错，已打印 1 份；从第 2 个姓名继续", 2},
      {"the first fails, started further down", 3,
       [](auto& word, auto&) { word.failOn("call Doc.PrintOut", wordSays(u"打印机没有响应。")); }, true,
       u"状态：打印王五时出错，已打印 0 份；从第 3 个姓名继续", 3},
      // from the top is where a run starts anyway: the status stays on the name
      {"the first fails", 1,
       [](auto& word, auto&) { word.failOn("call Doc.PrintOut", wordSays(u"打印机没有响应。")); }, true,
       u"状态：正在打印张三", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Lines log;
    fake::FakeWordServer word(log);
    fake::RecordingHost host(log);
    host.edit1 = u"t.docx", host.edit2 = u"1", host.edit3 = u"1";
    host.memo = u"张三\n李四\n王五";
    c.arrange(word, host);
    batch::RunOutcome soFar;
    bool failed = false;
    try {
      const auto outcome =
          batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .firstName = c.firstName}, &soFar);
      EXPECT_EQ(outcome.goOnFrom, soFar.goOnFrom);
    } catch (const base::Failure&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(host.status, c.status);
    EXPECT_EQ(soFar.goOnFrom, c.goOnFrom);
  }
}

// A line of several fields, as a paste of spreadsheet columns gives it: the first after the
// prefix into the boxes' cell, each further one into its mapped cell without the prefix.
TEST_F(PrintRun, FieldsOfALineGoIntoTheirCells) {
  const std::vector<batch::FieldCell> further = {{.row = 3, .column = 2}, {.row = 4, .column = 2}};
  struct Case {
    std::u16string line;
    std::vector<std::u16string> cells;  // the three cells' texts; none: the line is skipped
  };
  const Case cases[] = {
      {u"张三\t一等奖\t2026", {u"获奖者：张三", u"一等奖", u"2026"}},
      {u" 张三 \t 一等奖 ", {u"获奖者：张三", u"一等奖", u""}},        // fewer fields: the cell emptied
      {u"张三\t\t2026", {u"获奖者：张三", u"", u"2026"}},              // an empty field
      {u"张三\t   \t\u3000", {u"获奖者：张三", u"", u""}},            // fields of only white space
      {u"张三\t一\t二\t三", {u"获奖者：张三", u"一", u"二"}},          // more fields than cells
      {u"王　五\t全角，文字\t\"引号\"", {u"获奖者：王　五", u"全角，文字", u"\"引号\""}},
      {u"\t一等奖\t2026", {}},                                        // the first field blank
      {u"\u3000\t一等奖", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::toUtf8(c.line));
    Collected collected;
    host.memo = c.line;
    batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .output = &collected, .furtherFields = further});
    if (c.cells.empty()) {
      EXPECT_TRUE(collected.copies.empty());
      continue;
    }
    ASSERT_EQ(collected.copies.size(), 1u);
    const auto& copy = collected.copies[0];
    EXPECT_EQ(copy.name, c.cells[0].substr(4));
    ASSERT_EQ(copy.cells.size(), 3u);
    EXPECT_EQ(copy.cells[0].row, 2);
    EXPECT_EQ(copy.cells[0].column, 3);
    EXPECT_EQ(copy.cells[2].row, 4);
    EXPECT_EQ(copy.cells[2].column, 2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(copy.cells[i].text, c.cells[i]) << i;
  }

  // Without a further cell the whole line is the name, tabs and all, as before.
  Collected whole;
  host.memo = u"张三\t一等奖";
  batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .output = &whole});
  ASSERT_EQ(whole.copies.size(), 1u);
  EXPECT_EQ(whole.copies[0].cells.size(), 1u);
  EXPECT_EQ(whole.copies[0].cells[0].text, u"获奖者：张三\t一等奖");
}

// A further cell the table lacks is refused before the first copy, naming its field.
TEST_F(PrintRun, AFurtherCellTheTableLacksIsRefusedBeforeTheFirstCopy) {
  word.failOn("call Doc.tables.Item.Cell(i4& 9, i4& 1)",
              AutomationError::serverException(u"要求的成员不存在。", automation::status::word::kNoSuchMember));
  host.memo = u"张三\t一等奖\t2026";
  EXPECT_EQ(runFailure(host, {.furtherFields = {{.row = 3, .column = 2}, {.row = 9, .column = 1}}}),
            u"第 3 列要填写的单元格（第 9 行第 1 列）不在模板的第一个表格里：要求的成员不存在。");
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "status 状态：正在打印张三"), 0);
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kShutDown.size()), log.end()), kShutDown);
}
