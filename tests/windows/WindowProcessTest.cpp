// BatchPrint.exe started as a user starts it: its window shows, centred and with the program's
// icon, and the program ends with code 0 when the window is closed.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "FormTable.h"
#include "WideText.h"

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
  EXPECT_EQ(win32::utf16(caption), form::kCaption);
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
