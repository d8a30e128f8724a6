// The window's logic against a view without a toolkit and the recording Word: the handlers, the
// nested click and the close during a run, the error box's caption and text, and the choice
// between the printer and PDF files in a folder.

#include "app/form/MainForm.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/form/OutputFolder.h"
#include "files/TempFolder.h"

#include "tests/app/form/FakeFormView.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/automation/Status.h"

using automation::Variant;
using form::ControlId;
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

// "选择照片文件夹" opens at the template's folder until one is chosen, then at that one; a dialog
// cancelled changes nothing, and the status says which folder the photos come from.
TEST_F(Form, PhotoFolderStartsAtTheTemplatesFolderAndKeepsTheOneChosen) {
#ifdef _WIN32
  const std::u16string templates = u"C:\\用户\\模板", photos = u"C:\\用户\\照片", documents = u"C:\\用户\\文档";
  view.texts[ControlId::Edit1] = templates + u"\\工作证.docx";
#else
  const std::u16string templates = u"/home/用户/模板", photos = u"/home/用户/照片", documents = u"/home/用户/文档";
  view.texts[ControlId::Edit1] = templates + u"/工作证.docx";
#endif
  const std::string dialog = "folder dialog 选择照片所在的文件夹 at ";
  logic.clicked(ControlId::Button7);
  view.folderAnswer = photos;
  logic.clicked(ControlId::Button7);
  view.folderAnswer.reset();
  logic.clicked(ControlId::Button7);
  EXPECT_EQ(log, (Lines{"read Edit1", dialog + base::toUtf8(templates), "read Edit1", dialog + base::toUtf8(templates),
                        "set Label7 状态：照片文件夹：" + base::toUtf8(photos), dialog + base::toUtf8(photos)}));
  // No template yet: the Documents folder.
  form::MainForm fresh{view};
  view.texts[ControlId::Edit1] = u"";
  view.documents = documents;
  log.clear();
  fresh.clicked(ControlId::Button7);
  EXPECT_EQ(log, (Lines{"read Edit1", dialog + base::toUtf8(documents)}));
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
  EXPECT_EQ(log, (Lines{"open " + base::toUtf8(form::siteAddress()), "open " + base::toUtf8(form::contactAddress())}));
  EXPECT_EQ(form::contactAddress().find(u"/msgrd?v=3&uin="), form::contactAddress().find(u'/', 8));
  EXPECT_TRUE(form::contactAddress().ends_with(u"&menu=yes"));
  EXPECT_NE(form::contactAddress().find(u"&site="), std::u16string_view::npos);
}

TEST_F(Form, RunReadsTheControlsShowsItsProgressAndFinishes) {
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(matching(log, "set Label7"),
            (Lines{"set Label7 状态：正在打印张三", "set Label7 状态：正在打印李四", "set Label7 状态：完成任务"}));
  EXPECT_EQ(count(log, kPrint), 2);
  // Each copy's cell written and read back before it is printed.
  EXPECT_EQ(count(log, "call Doc.tables.Item.Cell(i4& 2, i4& 3) -> result"), 2);
  EXPECT_EQ(count(log, "get Doc.tables.Item.Cell.Range.Text"), 2);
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
            (Lines{"set Label7 状态：已停止，打印了 0 份；Word 没有响应，已保持原样：请到 Word 的窗口中处理它",
                   "close window"}));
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

namespace {

std::u16string textOf(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.u16string();
#else
  return base::fromUtf8(path.string());
#endif
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().u8string();
    names.insert(std::string(name.begin(), name.end()));
  }
  return names;
}

// The window of Form with the user's Documents in a private folder, and a Word that exports as
// Word does: the whole document at the path it is given.
struct Output : Form {
  files::TempFolder temp{"batchprint-form-output"};
  std::filesystem::path documents = temp.path() / "文档";
  std::filesystem::path defaultFolder = documents / "BatchPrint";

  Output() {
    std::filesystem::create_directory(documents);
    view.documents = textOf(documents);
    word.answer("App.Name", Variant(u"Microsoft Word"));
    word.answer("App.Version", Variant(u"16.0"));
    word.answer("Doc.ExportAsFixedFormat", [](const fake::Request& request) {
      std::ofstream(form::folderPath(request.positional.at(0).asString()), std::ios::binary) << "%PDF";
      return Variant();
    });
  }

  void choose(form::OutputItem item) {
    view.selected[ControlId::ComboBox1] = static_cast<int>(item);
    logic.choiceChanged(ControlId::ComboBox1);
  }
  bool folderShown() { return view.visible[ControlId::Label10] && view.visible[ControlId::Label11]; }
};

}  // namespace

TEST_F(Output, PrinterIsTheDefaultAndPdfFilesShowTheirFolderAndItsLink) {
  EXPECT_EQ(view.selected[ControlId::ComboBox1], static_cast<int>(form::OutputItem::Printer));
  EXPECT_FALSE(view.visible[ControlId::Label10] || view.visible[ControlId::Label11]);

  view.documents = u"/home/用户/文档";
  choose(form::OutputItem::PdfFiles);
  EXPECT_TRUE(folderShown());
#ifdef _WIN32
  EXPECT_EQ(view.texts[ControlId::Label10], u"保存到：/home/用户/文档\\BatchPrint");
#else
  EXPECT_EQ(view.texts[ControlId::Label10], u"保存到：/home/用户/文档/BatchPrint");
#endif

  choose(form::OutputItem::Printer);
  EXPECT_FALSE(view.visible[ControlId::Label10] || view.visible[ControlId::Label11]);
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(count(log, kPrint), 2);
  EXPECT_EQ(matching(log, "call Doc.ExportAsFixedFormat"), Lines{});
}

TEST_F(Output, FolderDialogCancelledChangesNothingAndAFolderPickedIsShownAndChosen) {
  logic.clicked(ControlId::Button6);
  EXPECT_EQ(log, (Lines{"folder dialog 选择保存 PDF 文件的文件夹 at " + base::toUtf8(textOf(documents))}));
  EXPECT_EQ(view.selected[ControlId::ComboBox1], static_cast<int>(form::OutputItem::Printer));

  view.folderAnswer = u"D:\\证书";
  logic.clicked(ControlId::Button6);
  EXPECT_EQ(view.selected[ControlId::ComboBox1], static_cast<int>(form::OutputItem::PdfFiles));
  EXPECT_TRUE(folderShown());
  EXPECT_EQ(view.texts[ControlId::Label10], u"保存到：D:\\证书");
  log.clear();
  view.folderAnswer.reset();
  logic.clicked(ControlId::Button6);  // opens where the last one was picked
  EXPECT_EQ(log, (Lines{"folder dialog 选择保存 PDF 文件的文件夹 at D:\\证书"}));
  EXPECT_EQ(view.texts[ControlId::Label10], u"保存到：D:\\证书");
}

TEST_F(Output, LongFolderIsShortenedInTheMiddleToFitLeftOfTheLink) {
  const std::u16string folder = u"/home/用户/很长的文件夹名字/第二层文件夹/第三层文件夹/获奖证书二〇二六";
  view.folderAnswer = folder;
  logic.clicked(ControlId::Button6);
  const std::u16string shown = view.texts[ControlId::Label10];
  EXPECT_LE(fake::FakeFormView::widthOf(shown), form::control(ControlId::Label10).bounds.width);
  EXPECT_LE(form::control(ControlId::Label10).bounds.left + form::control(ControlId::Label10).bounds.width,
            form::control(ControlId::Label11).bounds.left);
  EXPECT_EQ(shown, u"保存到：/home/用户/很长…件夹/获奖证书二〇二六");
}

TEST_F(Output, RunToPdfFilesExportsEachCopyIntoTheFolderAndPrintsNothing) {
  choose(form::OutputItem::PdfFiles);
  EXPECT_FALSE(std::filesystem::exists(defaultFolder)) << "made before a run needs it";
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(namesIn(defaultFolder), (std::set<std::string>{"0001-张三.pdf", "0002-李四.pdf"}));
  EXPECT_EQ(count(log, kPrint), 0);
  EXPECT_EQ(matching(log, "set Label7"),
            (Lines{"set Label7 状态：正在打印张三", "set Label7 状态：正在打印李四", "set Label7 状态：完成任务"}));
  EXPECT_EQ(matching(log, "error box"), Lines{});
  // No printer to pace: no wait between the files, but the window takes its input after each.
  EXPECT_EQ(view.sleeps, 0);
  EXPECT_EQ(count(log, "pump"), 2);

  // A folder picked later takes the next run's files.
  view.folderAnswer = textOf(temp.path() / "第二批");
  logic.clicked(ControlId::Button6);
  logic.clicked(ControlId::Button4);
  EXPECT_EQ(namesIn(temp.path() / "第二批"), (std::set<std::string>{"0001-张三.pdf", "0002-李四.pdf"}));
  EXPECT_EQ(word.liveObjects(), 0);
}

// A file where the folder should be: the run, or the link, says so in the error box and starts
// nothing.
TEST_F(Output, FolderThatIsAFileIsRefusedBeforeAnythingStarts) {
  const std::filesystem::path file = temp.path() / "证书.pdf";
  std::ofstream(file) << "x";
  view.folderAnswer = textOf(file);
  logic.clicked(ControlId::Button6);
  const std::string refused =
      "error box Batchprint: 无法使用 PDF 文件夹“" + base::toUtf8(textOf(file)) + "”：这是一个文件，不是文件夹.";
  for (ControlId control : {ControlId::Button4, ControlId::Label11}) {
    log.clear();
    logic.clicked(control);
    EXPECT_EQ(log, Lines{refused}) << fake::FakeFormView::name(control);
  }
  EXPECT_EQ(word.creations(), 0);
  EXPECT_FALSE(logic.isPrinting());
}

TEST_F(Output, OpenFolderHandsTheFolderToTheShellMakingTheDefaultOne) {
  choose(form::OutputItem::PdfFiles);
  log.clear();
  logic.clicked(ControlId::Label11);
  EXPECT_EQ(log, Lines{"open " + base::toUtf8(textOf(defaultFolder))});
  EXPECT_TRUE(std::filesystem::is_directory(defaultFolder));
}
