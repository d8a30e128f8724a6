// BatchPrint.exe started as a user starts it: its window shows, centred and with the program's
// icon, and the program ends with code 0 when the window is closed; and against the recording
// Word as a local server process, playing real Word's ways.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/form/FormTable.h"
#include "app/win32/ControlIds.h"
#include "base/Utf.h"
#include "base/WideText.h"
#include "files/TempFolder.h"
#include "tests/windows/support/ChildProcess.h"
#include "tests/windows/support/LocalWord.h"

using namespace std::chrono_literals;

namespace {

std::filesystem::path ownFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

}  // namespace

TEST(WindowProgram, ShowsTheWindowCentredWithItsIconAndEndsWhenItCloses) {
  const std::filesystem::path folder = ownFolder();
  wintest::ChildProcess program({(folder / BATCHPRINT_WINDOW).wstring()}, folder);
  HWND window = nullptr;
  ASSERT_TRUE(wintest::within(30s, [&] {
    window = FindWindowW(L"BatchPrintTForm1", nullptr);
    return window && IsWindowVisible(window);
  })) << "no window";

  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  EXPECT_EQ(base::utf16(caption), form::kCaption);
  RECT frame{};
  GetWindowRect(window, &frame);
  const form::Point centred =
      form::centredOn({GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)},
                      {frame.right - frame.left, frame.bottom - frame.top});
  EXPECT_EQ(frame.left, centred.x);
  EXPECT_EQ(frame.top, centred.y);
  // the program's own icon, not the system's stand-in
  EXPECT_NE(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)),
            LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));  // IDI_APPLICATION

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exitCode(30s), std::optional<DWORD>(0));
}

namespace {

using wintest::utf8;

std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

std::string textOf(HWND window) {
  wchar_t text[1024] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &ignored);
  return base::toUtf8(base::utf16(text));
}

void setText(HWND control, const std::wstring& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &ignored);
}

// The visible message box on the desktop, if any.
HWND messageBox() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM out) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// What BatchPrint.exe shows for each of real Word's ways (LocalWord.h's table): the status it
// ends with, or the error box's text. TEMPLATE stands for the template's path.
struct WindowExpectation {
  std::string status;
  std::string box;
};

const std::map<std::string, WindowExpectation> kWindowExpectations = {
    {"PrintDialogUnlessAlertsOff", {.status = "状态：完成任务"}},
    {"PrintDialogForMinutesStopped",
     {.status = "状态：Microsoft Word 已经 15 秒没有响应，可能正在显示对话框：请查看 Microsoft Word 的窗口"}},
    {"OpenFailsOnTwoLines",
     {.box = "无法打开模板文件“TEMPLATE”：Sorry, we couldn't find your file. Was it moved, renamed, or deleted?."}},
    {"OpenHandsBackNothing",
     {.box = "无法打开模板文件“TEMPLATE”：Microsoft Word 没有交回打开的文档，可能把它放进了“受保护的视图”：请在 "
             "Microsoft Word 的信任中心把模板所在的文件夹设为受信任位置，或先在它里面启用编辑，再开始打印."}},
    {"TemplateOpenWithUnsavedEdits",
     {.box = "无法打开模板文件“TEMPLATE”：这个文件已在 Microsoft Word 中打开，可能还有没保存的修改：请先在 "
             "Microsoft Word 中保存并关闭它，再开始打印."}},
    {"OnlyWpsRegistered", {.status = "状态：完成任务"}},
    {"UsersRunningInstance", {.status = "状态：完成任务"}},
    {"NeitherWordNorWps", {.box = "没有找到 Word 或 WPS：请先安装 Microsoft Word 或 WPS Office."}},
};

struct RealWordWindow : testing::TestWithParam<wintest::RealWordCase> {
  files::TempFolder folder{"batchprint-window-process"};
  wintest::LocalWord word{ownFolder() / BATCHPRINT_RECORDING_SERVER, folder.path()};
};

}  // namespace

// BatchPrint.exe filled in and started as a user does, the template's path pasted as Explorer's
// "复制为路径" gives it (in double quotes), against each of real Word's ways.
TEST_P(RealWordWindow, CopesWithWhatWordDoes) {
  const wintest::RealWordCase& c = GetParam();
  const WindowExpectation& expected = kWindowExpectations.at(c.name);
  const std::filesystem::path templateFile = folder.path() / L"证书.docx";
  const std::string templatePath = utf8(templateFile);
  if (c.progId) {
    word.serve(wintest::behaviourFor(c, templateFile), c.progId);
  }
  if (c.startedByTheUser) word.startAsTheUser();

  wintest::ChildProcess program({(ownFolder() / BATCHPRINT_WINDOW).wstring()}, folder.path());
  HWND window = nullptr;
  ASSERT_TRUE(wintest::within(30s, [&] {
    window = FindWindowW(L"BatchPrintTForm1", nullptr);
    return window && IsWindowVisible(window);
  })) << "no window";
  const auto control = [&](form::ControlId id) { return GetDlgItem(window, win32::controlIdOf(id)); };
  setText(control(form::ControlId::Edit1), L"\"" + templateFile.wstring() + L"\"");
  setText(control(form::ControlId::Edit2), L"2");
  setText(control(form::ControlId::Edit3), L"3");
  setText(control(form::ControlId::Memo1), L"张三");
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(win32::controlIdOf(form::ControlId::Button4), BN_CLICKED),
               reinterpret_cast<LPARAM>(control(form::ControlId::Button4)));

  if (!expected.box.empty()) {
    HWND box = nullptr;
    ASSERT_TRUE(wintest::within(60s, [&] { return (box = messageBox()) != nullptr; })) << "no error box";
    EXPECT_EQ(textOf(GetDlgItem(box, 0xFFFF)), replaced(expected.box, "TEMPLATE", templatePath));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wintest::within(30s, [&] { return messageBox() == nullptr; }));
  } else {
    const HWND status = control(form::ControlId::Label7);
    ASSERT_TRUE(wintest::within(60s, [&] { return textOf(status) == expected.status; })) << textOf(status);
  }
  if (c.stopAtTheNotice) {
    // Closed while Word's dialog waits: the window stays until the call is given up.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(program.exitCode(2s)) << "ended while Word's dialog waits";
    word.clickDialog();
  } else {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(program.exitCode(60s), std::optional<DWORD>(0));
  if (!c.progId) return;
  if (c.serverEnd.starts_with("stopped")) word.stop();
  EXPECT_EQ(word.end(), c.serverEnd);
  const testsupport::Lines seen = word.log();
  for (const auto& part : c.sent) EXPECT_THAT(seen, testing::Contains(testing::HasSubstr(part)));
  for (const auto& part : c.notSent) EXPECT_THAT(seen, testing::Not(testing::Contains(testing::HasSubstr(part))));
}

INSTANTIATE_TEST_SUITE_P(Cases, RealWordWindow, testing::ValuesIn(wintest::realWordCases()),
                         [](const testing::TestParamInfo<wintest::RealWordCase>& info) {
                           return std::string(info.param.name);
                         });
