#pragma once
// BatchPrint.exe's window, made in this process and shown, against the recording
// "Word.application"; its controls found by their IDs and driven by messages. The fixture of
// the window's suites, and the lines of Word's traffic they expect.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "app/form/FormTable.h"
#include "app/win32/ControlIds.h"
#include "app/win32/Win32Form.h"
#include "tests/support/Lines.h"
#include "tests/windows/support/ComApartment.h"
#include "tests/windows/support/RecordingServer.h"
#include "tests/windows/support/WindowProbes.h"

namespace wintest {

inline std::string get(const std::string& path) { return path + " METHOD|PROPERTYGET [] -> result"; }
inline std::string put(const std::string& path, const std::string& value) {
  return path + " PROPERTYPUT [DISPID_PROPERTYPUT:=" + value + "]";
}
inline const std::string kPrint = "Doc.PrintOut METHOD [Background:=bool 0]";

}  // namespace wintest

class Win32Window : public testing::Test {
 protected:
  wintest::ComApartment apartment;
  testsupport::Lines log;
  wintest::RecordingServer word{log};
  wintest::ClassRegistration registration{word, L"Word.application"};
  win32::TForm1 form{GetModuleHandleW(nullptr), false};
  int sleeps = 0;
  std::function<void(int)> onSleep;

  Win32Window() {
    form.sleeper = [this](std::chrono::milliseconds) {
      ++sleeps;
      if (onSleep) onSleep(sleeps);
    };
    form.show(SW_SHOWNORMAL);
    wintest::pump();
  }

  HWND item(form::ControlId id) { return GetDlgItem(form.handle(), win32::controlIdOf(id)); }
  std::wstring text(form::ControlId id) { return wintest::textOf(item(id)); }
  void type(form::ControlId id, const std::wstring& text) {
    SendMessageW(item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void click(form::ControlId id) { SendMessageW(item(id), BM_CLICK, 0, 0); }

  // The boxes filled in and the names pasted with "粘贴名单".
  void fillIn(const std::wstring& names) {
    type(form::ControlId::Edit1, L"D:\\证书.docx");
    type(form::ControlId::Edit2, L"2");
    type(form::ControlId::Edit3, L"3");
    type(form::ControlId::Edit4, L"获奖者：");
    wintest::putOnClipboard(form.handle(), names);
    click(form::ControlId::Button2);
  }

  int prints() const { return static_cast<int>(std::count(log.begin(), log.end(), wintest::kPrint)); }
};
