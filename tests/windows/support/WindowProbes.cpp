/*
 * Reads and drives windows through plain Win32 calls made on the test's own thread. The
 * message-box watch and the ticker each park their address in a function-local static, because a
 * timer callback is handed no pointer to its object. That static is set before the timer starts
 * and cleared after it is killed, so one instance of each kind is served at a time. The callbacks
 * run when a loop on this thread dispatches the timer's message, be it pump() or a message box's
 * own modal loop.
 */
#include "tests/windows/support/WindowProbes.h"

// after windows.h, whose types it uses
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "base/Utf.h"
#include "base/WideText.h"

namespace wintest {

std::string utf8(const std::wstring& text) { return base::toUtf8(base::utf16(text)); }

std::wstring textOf(HWND window) {
  // One character more than the length makes room for the terminating null that GetWindowTextW
  // writes. The resize then keeps the count really copied: an empty text goes from size 1 to 0.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

RECT placeOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // The RECT is handed over as its two corner POINTs, hence the 2.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

HWND focusIn(HWND top) {
  // At most 200 rounds of 50 ms, about ten seconds plus the pumping.
  for (int attempt = 0; attempt < 200 && GetForegroundWindow() != top; ++attempt) {
    SetForegroundWindow(top);
    pump();
    if (GetForegroundWindow() != top) Sleep(50);  // polling, bounded: another program's turn
  }
  return GetFocus();
}

void putOnClipboard(HWND owner, const std::wstring& text) {
  // Another program may hold it open a while; ten seconds is long even on a loaded machine.
  for (int attempt = 0; !OpenClipboard(owner); ++attempt) {
    ASSERT_LT(attempt, 500) << "the clipboard stays open";
    Sleep(20);
  }
  EmptyClipboard();
  // The size includes the null that CF_UNICODETEXT ends with: two characters take 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // else the clipboard owns it
  CloseClipboard();
}

ErrorBoxWatch*& ErrorBoxWatch::current() {
  static ErrorBoxWatch* watch = nullptr;
  return watch;
}

ErrorBoxWatch::ErrorBoxWatch() {
  current() = this;
  timer = SetTimer(nullptr, 0, 50, &ErrorBoxWatch::look);
}

ErrorBoxWatch::~ErrorBoxWatch() {
  KillTimer(nullptr, timer);
  current() = nullptr;
}

BOOL CALLBACK ErrorBoxWatch::findBox(HWND window, LPARAM found) {
  if (classOf(window) == L"#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE ends the enumeration at the first visible dialog, so a later window can't overwrite
    // it.
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK ErrorBoxWatch::findIcon(HWND child, LPARAM watch) {
  // System icons are shared, so equal handles mean the same icon.
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
      reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
          LoadIconW(nullptr, MAKEINTRESOURCEW(32513))) {  // IDI_HAND
    reinterpret_cast<ErrorBoxWatch*>(watch)->stopIcon = true;
  }
  return TRUE;
}

void CALLBACK ErrorBoxWatch::look(HWND, UINT, UINT_PTR, DWORD) {
  ErrorBoxWatch* watch = current();
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &findBox, reinterpret_cast<LPARAM>(&box));
  // Once seen is set, later ticks leave the record alone, even while the posted OK is still
  // queued.
  if (!watch || !box || watch->seen) return;
  watch->seen = true;
  watch->caption = textOf(box);
  watch->text = textOf(GetDlgItem(box, 0xFFFF));  // the message's static
  watch->owner = GetWindow(box, GW_OWNER);
  EnumChildWindows(box, &findIcon, reinterpret_cast<LPARAM>(watch));
  // Posted rather than sent, so this callback returns before the box handles its OK.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

Ticker::Ticker(std::function<void()> tick) : tick_(std::move(tick)) {
  current() = this;
  timer_ = SetTimer(nullptr, 0, 20, &Ticker::fired);
}

Ticker::~Ticker() {
  KillTimer(nullptr, timer_);
  current() = nullptr;
}

Ticker*& Ticker::current() {
  static Ticker* ticker = nullptr;
  return ticker;
}

void CALLBACK Ticker::fired(HWND, UINT, UINT_PTR, DWORD) {
  // A tick's clicks run looks, whose waits handle messages: no tick inside a tick.
  Ticker* ticker = current();
  if (!ticker || ticker->busy_) return;
  ticker->busy_ = true;
  ticker->tick_();
  ticker->busy_ = false;
}

bool waitedTooLong(ULONGLONG since) { return GetTickCount64() - since > 30'000; }

}  // namespace wintest
