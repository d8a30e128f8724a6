// The window's logic against a view without a toolkit and the recording Word: the handlers, the
// nested click and the close during a run, the error box's caption and text.

#include "app/form/MainForm.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <thread>

#include "tests/app/form/FakeFormView.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/automation/Status.h"

using form::ControlId;
using automation::Variant;
using testsupport::Lines;

namespace {

const std::string kPrint = "call Doc.PrintOut(Background:=bool 0)";

int count(const Lines& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

Lines matching(const Lines& log, const std::string& prefix) {
  Lines found;
  for (const auto& line : log) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// A window filled in for a run of two names; the view, the logic and Word log into one list.
struct Form : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::FakeFormView view{log};
  form::MainForm logic{view};

  Form() {
    view.texts[ControlId::Edit1] = u"D:\\证书.docx";
    view.texts[ControlId::Edit2] = u"2";
    view.texts[ControlId::Edit3] = u"3";
    view.texts[ControlId::Memo1] = u"张三\r\n李四";
  }
};

}  // namespace

TEST_F(Form, FileDialogAsksForWordDocumentsAndOnlyAChoiceChangesTheBox) {
  view.texts[ControlId::Edit1] = u"旧.docx";
  logic.clicked(ControlId::Button1);
  EXPECT_EQ(view.texts[ControlId::Edit1], u"旧.docx");
  view.dialogAnswer = u"C:\\用户\\模板\\证书.docx";
  logic.clicked(ControlId::Button1);
  EXPECT_EQ(view.texts[ControlId::Edit1], u"C:\\用户\\模板\\证书.docx");
  EXPECT_EQ(log, (Lines{"file dialog word文档|*.doc;*.docx", "file dialog word文档|*.doc;*.docx",
                        "set Edit1 C:\\用户\\模板\\证书.docx"}));
}

TEST_F(Form, PasteEmptiesTheListFirstAndClearEmptiesIt) {
  struct Case {
    std::optional<std::u16string> clipboard;
    std::u16string memo;
  };
  const Case cases[] = {{u"王五\r\n赵六", u"王五\r\n赵六"}, {std::nullopt, u""}, {u"", u""}};
  for (const auto& c : cases) {
    view.texts[ControlId::Memo1] = u"旧名单";
    view.clipboardText = c.clipboard;
    log.clear();
    logic.clicked(ControlId::Button2);
    EXPECT_EQ(view.texts[ControlId::Memo1], c.memo);
    EXPECT_EQ(log, (Lines{"clear Memo1", "paste into Memo1"}));
  }
  log.clear();
  logic.clicked(ControlId::Button3);
  logic.clicked(ControlId::Button3);
  EXPECT_EQ(view.texts[ControlId::Memo1], u"");
  EXPECT_EQ(log, (Lines{"clear Memo1", "clear Memo1"}));
}

TEST_F(Form, LinksGoToTheBuiltInAddressesAndOtherControlsTakeNoClicks) {
  logic.clicked(ControlId::Label8);
  logic.clicked(ControlId::Label9);
  for (ControlId passive :
       {ControlId::Label1, ControlId::Label7, ControlId::Image1, ControlId::Edit1, ControlId::Memo1}) {
    logic.clicked(passive);
  }
  EXPECT_EQ(log, (Lines{"open " + base::toUtf8(form::siteAddress()),
                        "open " + base::toUtf8(form::contactAddress())}));
  EXPECT_EQ(form::contactAddress().find(u"/msgrd?v=3&uin="), form::contactAddress().find(u'/', 8));
  EXPECT_TRUE(form::contactAddress().ends_with(u"&menu=yes"));
  EXPECT_NE(form::contactAddress().find(u"&site="), std::u16string_view::npos);
}

TEST_F(Form, RunReadsTheControlsShowsItsProgressAndFinishes) {
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(matching(log, "set Label7"),
            (Lines{"set Label7 状态：正在打印张三", "set Label7 状态：正在打印李四", "set Label7 状态：完成任务"}));
  EXPECT_EQ(count(log, kPrint), 2);
  EXPECT_EQ(count(log, "call Doc.tables.Item.Cell(i4& 2, i4& 3) -> result"), 2);
  EXPECT_EQ(count(log, "put Doc.tables.Item.Cell.Range.Text = str \"李四\""), 1);
  EXPECT_EQ(count(log, "read Memo1"), 1);  // one parse for the whole run
  EXPECT_EQ(view.sleeps, 100);
  EXPECT_EQ(count(log, "pump"), 100);
  EXPECT_EQ(matching(log, "sleep"), Lines(100, "sleep 100"));
  EXPECT_EQ(matching(log, "error box"), Lines{});
  EXPECT_FALSE(logic.isPrinting());
}

TEST_F(Form, ListChangedDuringAPauseIsReadAnewWhenTheViewSaysSo) {
  view.texts[ControlId::Memo1] = u"张三\n李四\n王五";
  view.onSleep = [&](int sleep) {
    if (sleep == 3) {
      view.texts[ControlId::Memo1] = u"张三\n孙七\n王五";
      logic.memoChanged();
    }
    if (sleep == 60) logic.clicked(ControlId::Button3);  // the list emptied: the run ends
  };
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(matching(log, "put Doc.tables.Item.Cell.Range.Text"),
            (Lines{"put Doc.tables.Item.Cell.Range.Text = str \"张三\"",
                   "put Doc.tables.Item.Cell.Range.Text = str \"孙七\""}));
  EXPECT_EQ(log.back(), "set Label7 状态：完成任务");
}

TEST_F(Form, SecondClickDuringARunIsIgnoredAndOneAfterItStartsANewRun) {
  view.onSleep = [&](int sleep) {
    if (sleep == 5 || sleep == 70) logic.clicked(ControlId::Button4);
  };
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(word.creations(), 1);
  EXPECT_EQ(count(log, kPrint), 2);
  EXPECT_EQ(view.sleeps, 100);
  view.onSleep = nullptr;
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(word.creations(), 2);
}

TEST_F(Form, ClosingOutsideARunClosesAtOnce) {
  EXPECT_TRUE(logic.closeRequested());
  EXPECT_EQ(log, Lines{});  // the view closes itself
}

TEST_F(Form, ClosingDuringARunStopsAfterTheCurrentNameShutsWordDownThenCloses) {
  view.texts[ControlId::Memo1] = u"张三\n李四\n王五";
  bool allowed = true;
  view.onSleep = [&](int sleep) {
    if (sleep == 7) allowed = logic.closeRequested();
  };
  logic.clicked(ControlId::Button4);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(count(log, kPrint), 1);
  EXPECT_EQ(view.sleeps, 7);  // the rest of the pause is skipped
  const Lines ending(log.end() - 3, log.end());
  EXPECT_EQ(ending, (Lines{"call App.quit(i4 0)", "set Label7 状态：已停止，打印了 1 份；从第 2 个姓名继续", "close window"}));
  EXPECT_FALSE(logic.isPrinting());
  EXPECT_TRUE(logic.closeRequested());  // and a later close is not held up
}

// Windows' COM holds input back while Word does not answer: a click on the close button then
// waits in the queue, where the view finds it. The call is given up, Word let go as it is, and
// the window closes.
TEST_F(Form, CloseHeldBackWhileWordDoesNotAnswerGivesTheCallUpAndCloses) {
  int asked = 0;
  view.closeGesture = [&] { return ++asked == 3; };
  word.answer("Doc.PrintOut", [](const fake::Request&) {
    automation::CallWatch* watch = automation::currentCallWatch();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!watch->cancelWanted(std::chrono::minutes(1)) && std::chrono::steady_clock::now() < bound) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // as the filter is asked, now and then
    }
    throw automation::AutomationError::failedStatus(automation::status::kCallCanceled);
    return Variant();
  });
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(count(log, kPrint), 1);
  EXPECT_EQ(matching(log, "call Doc.Close"), Lines{});
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{"set Label7 状态：已停止，打印了 0 份；Word 没有响应，已保持原样：请到 Word 的窗口中处理它", "close window"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Form, FailureIsShownUnderTheProgramsTitleAndTheFormCarriesOn) {
  word.failOn("call Doc.PrintOut", fake::wordSays(u"打印机没有响应。"));
  view.executable = u"D:\\工具\\PrintTool.Beta.EXE";
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(matching(log, "error box"), Lines{"error box Printtool: 打印机没有响应。."});
  EXPECT_EQ(view.texts[ControlId::Label7], u"状态：正在打印张三");
  EXPECT_FALSE(logic.isPrinting());

  view.texts[ControlId::Edit3] = u"";
  log.clear();
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(matching(log, "error box"), Lines{"error box Printtool: '''' is not a valid integer value."});
}

TEST_F(Form, ClosedDuringARunWhoseShutDownFailsClosesAfterTheErrorBox) {
  word.failOn("call Doc.Close", fake::wordSays(u"文档无法关闭"));
  view.onSleep = [&](int sleep) {
    if (sleep == 1) logic.closeRequested();
  };
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(count(log, kPrint), 1);
  const Lines ending(log.end() - 2, log.end());
  EXPECT_EQ(ending, (Lines{"error box Batchprint: 文档无法关闭.", "close window"}));
}
