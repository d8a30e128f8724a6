// BatchPrint.exe's window with its output going to PDF files, against the recording
// "Word.application": the choice and the folder it shows, the folder dialog through its seam and
// as the shell draws it, and a run that exports every name.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/form/FormTable.h"
#include "app/win32/ControlIds.h"
#include "app/win32/FileDialog.h"
#include "base/Utf.h"
#include "base/WideText.h"
#include "files/TempFolder.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/WindowFixture.h"
#include "tests/windows/support/WindowProbes.h"

using form::ControlId;
using testsupport::Lines;
using wintest::ErrorBoxWatch;
using wintest::placeOf;
using wintest::textOf;
using wintest::Ticker;
using wintest::utf8;
using wintest::waitedTooLong;

namespace {

// A set, because the order of directory_iterator is unspecified. Whatever lies directly in the
// folder is listed, so a stray file fails a comparison too, and a missing folder throws instead of
// passing for an empty one.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(utf8(entry.path().filename()));
  return names;
}

}  // namespace

// The window with its output going to PDF files: the folder dialog answered through its seam
// with a private folder, and the recording Word exporting as Word does.
class Win32Pdf : public Win32Window {
 protected:
  // Declared before folder, whose initializer reads its path.
  files::TempFolder temp{"batchprint-window-pdf"};
  // Only a path: nothing is created here. Its last part holds a space and Chinese characters, so
  // the tests cover both.
  std::wstring folder = (temp.path() / L"证书 PDF").wstring();
  // Empty stands for a cancelled dialog.
  std::optional<std::u16string> picked;
  std::vector<std::string> dialogs;  // owner, title and start of each folder dialog

  Win32Pdf() {
    // Reads picked when the button is clicked, not when the lambda is set, so a test can change
    // the answer between clicks.
    form.folderChooser = [this](HWND owner, std::u16string_view title, const std::u16string& start) {
      EXPECT_EQ(owner, form.handle());
      dialogs.push_back(base::toUtf8(title) + " at " + base::toUtf8(start));
      return picked;
    };
    // The string is allocated anew for each request, as the receiver of a BSTR result has to free
    // it.
    word.answer("App.Version", [](DISPPARAMS&, VARIANT* result, EXCEPINFO*) {
      V_VT(result) = VT_BSTR;
      V_BSTR(result) = SysAllocString(L"16.0");
      return S_OK;
    });
    // Leaves a real file behind, so that a test can tell from the folder's contents what was
    // exported. Arguments lie in rgvarg in reverse: 17 is at index 0 and the path at index 1.
    word.answer("Doc.ExportAsFixedFormat", [](DISPPARAMS& params, VARIANT*, EXCEPINFO*) {
      // (path, 17): the last argument first
      std::ofstream(std::filesystem::path(V_BSTR(&params.rgvarg[1])), std::ios::binary) << "%PDF";
      return S_OK;
    });
  }

  // True only if both the path and the link are visible. Its negation would also hold with one of
  // them still showing, so tests for hiding ask about each label.
  bool folderShown() { return IsWindowVisible(item(ControlId::Label10)) && IsWindowVisible(item(ControlId::Label11)); }
  void pick(const std::wstring& chosen) {
    // Set before the click, since the chooser runs during it. It stays set for later clicks.
    picked = base::utf16(chosen);
    click(ControlId::Button6);
  }
};

TEST_F(Win32Pdf, ChoiceSwitchedByKeysShowsTheDefaultFolderInDocumentsAndHidesItAgain) {
  HWND choice = item(ControlId::ComboBox1);
  SetFocus(choice);
  // A key moves the selection and notifies the parent as a user's would, whereas CB_SETCURSEL
  // sends no CBN_SELCHANGE.
  SendMessageW(choice, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(utf8(text(ControlId::ComboBox1)), "PDF 文件");
  EXPECT_TRUE(folderShown());
  const std::string shown = utf8(text(ControlId::Label10));
  // rfind from position 0 finds the text only at the very start.
  EXPECT_EQ(shown.rfind("保存到：", 0), 0u) << shown;
  // The part before depends on the machine's Documents folder, so only the end is fixed.
  EXPECT_TRUE(shown.ends_with("\\BatchPrint")) << shown;
  SendMessageW(choice, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessageW(choice, CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)) || IsWindowVisible(item(ControlId::Label11)));
  EXPECT_EQ(dialogs, Lines{});
}

TEST_F(Win32Pdf, FolderPickedChoosesPdfFilesAndTheLinkOpensIt) {
  // picked is still empty, so the chooser reports a cancel and the choice has to stay as it was.
  click(ControlId::Button6);  // cancelled
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)));
  pick(folder);
  // Picking a folder moves the choice to PDF files by itself.
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 1);
  // the temporary folder's path may be long enough to be shortened
  const std::wstring shown = text(ControlId::Label10);
  // Seven characters: the four of "保存到：" and the folder's first three, such as "C:\". Shortening
  // leaves these alone.
  EXPECT_EQ(shown.substr(0, 7), L"保存到：" + folder.substr(0, 3)) << utf8(shown);
  EXPECT_TRUE(shown.ends_with(L"\\证书 PDF")) << utf8(shown);
  EXPECT_TRUE(folderShown());
  // One entry for the cancelled click and one for the pick. Asserted because the next line reads
  // the second.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1].rfind("选择保存 PDF 文件的文件夹 at ", 0), 0u) << dialogs[1];

  std::vector<std::u16string> opened;
  // Takes the place of the real opener, so no folder window appears during the test.
  form.linkOpener = [&](const std::u16string& target, const std::u16string&) {
    opened.push_back(target);
    return true;
  };
  // Sent as a static control reports a click: its id in the low word, STN_CLICKED in the high word
  // and its handle in lParam.
  SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::controlIdOf(ControlId::Label11), STN_CLICKED),
               reinterpret_cast<LPARAM>(item(ControlId::Label11)));
  // The target is the full path, even where the label shows it shortened.
  EXPECT_EQ(opened, std::vector<std::u16string>{base::utf16(folder)});
  // Neither the fixture nor this test creates the folder, so it came into being through the
  // window.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(Win32Pdf, LongFolderIsShortenedToStayLeftOfTheLink) {
  pick(L"C:\\Users\\用户\\很长很长的文件夹名字\\第二层文件夹\\第三层文件夹\\二〇二六年获奖证书");
  const std::wstring shown = text(ControlId::Label10);
  // The ellipsis replaces something before the end: the last part of the path stays readable.
  EXPECT_NE(shown.find(L"…"), std::wstring::npos) << utf8(shown);
  EXPECT_TRUE(shown.ends_with(L"证书")) << utf8(shown);
  EXPECT_LE(placeOf(item(ControlId::Label10)).right, placeOf(item(ControlId::Label11)).left);
}

TEST_F(Win32Pdf, RunExportsEveryNameIntoTheFolderAndPrintsNothing) {
  pick(folder);
  fillIn(L"张三\r\n李四");
  click(ControlId::Button4);
  // Each file is named by its place in the list, padded to four digits, and the name.
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"0001-张三.pdf", "0002-李四.pdf"}));
  EXPECT_EQ(prints(), 0);
  EXPECT_EQ(utf8(text(ControlId::Label7)), "状态：完成任务");
  // Everything the run obtained from Word has been released.
  EXPECT_EQ(word.liveObjects(), 0);
}

TEST_F(Win32Pdf, FolderThatIsAFileShowsTheErrorBoxAndStartsNothing) {
  // The temporary stream closes at the end of the statement, leaving a file where the folder
  // should be.
  std::ofstream(std::filesystem::path(folder)) << "x";
  pick(folder);
  fillIn(L"张三");
  // Has to exist before the click: the box is modal, so the click does not return until it has
  // been closed.
  ErrorBoxWatch watch;
  click(ControlId::Button4);
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(watch.text, L"无法使用 PDF 文件夹“" + folder + L"”：这是一个文件，不是文件夹.");
  EXPECT_EQ(watch.owner, form.handle());
  // The folder is checked before Word is started.
  EXPECT_EQ(word.creations(), 0);
}

// The shell's own folder dialog, as Wine draws it: its file name box (1152) takes a typed folder
// and its OK button (IDOK) takes it. Windows' dialog looks otherwise, which Wine cannot show.
TEST_F(Win32Pdf, RealFolderDialogIsOwnedByTheWindowAndTakesATypedFolderOrACancel) {
  // Replaces the fixture's chooser, so picked and dialogs play no part in this test.
  form.folderChooser = &win32::chooseFolder;
  // Created first so that the path typed below names an existing folder.
  std::filesystem::create_directory(folder);
  const auto answerDialog = [&](const std::function<void(HWND dialog)>& answer) {
    const ULONGLONG started = GetTickCount64();
    bool done = false;
    // The click below does not return while the dialog is open, so the answer has to come from a
    // tick inside the dialog's own loop.
    Ticker ticker([&] {
      HWND found = nullptr;
      EnumThreadWindows(GetCurrentThreadId(), &ErrorBoxWatch::findBox, reinterpret_cast<LPARAM>(&found));
      // Without a dialog, later ticks try again until the time is up. Once done, further ticks do
      // nothing, so a dialog still closing is not answered twice.
      if (done || (!found && !waitedTooLong(started))) return;
      done = true;
      if (!found) {
        ADD_FAILURE() << "no folder dialog";
        return;
      }
      EXPECT_EQ(utf8(textOf(found)), "选择保存 PDF 文件的文件夹");
      EXPECT_EQ(GetWindow(found, GW_OWNER), form.handle());
      EXPECT_FALSE(IsWindowEnabled(form.handle()));  // modal over the window
      answer(found);
    });
    click(ControlId::Button6);
    EXPECT_TRUE(done);
  };
  // Posted, so that the tick returns before the dialog handles the cancel.
  answerDialog([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(item(ControlId::Label10)));

  answerDialog([&](HWND dialog) {
    HWND name = GetDlgItem(dialog, 1152);
    ASSERT_NE(name, nullptr);
    // Sent, so the text is in place before the posted click on OK is handled.
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(SendMessageW(item(ControlId::ComboBox1), CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(text(ControlId::Label10).ends_with(L"\\证书 PDF")) << utf8(text(ControlId::Label10));
  EXPECT_TRUE(IsWindowEnabled(form.handle()));
}
