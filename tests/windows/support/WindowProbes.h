#pragma once
// What the window tests read windows of this thread with and drive them by: a window's text,
// class and place, the message pump, the focus, the clipboard, the thread's message box, and a
// timer that ticks inside whatever message loop runs.

#include <windows.h>

#include <functional>
#include <string>

namespace wintest {

std::string utf8(const std::wstring& text);

std::wstring textOf(HWND window);
std::wstring classOf(HWND window);
// Where a control stands on its parent's client area.
RECT placeOf(HWND control);

void pump();

// The focus within top as the user finds it there. The lane's other programs share the desktop
// and may have taken the foreground meanwhile: top is brought back first (its controls keep the
// focus they had), within a bound.
HWND focusIn(HWND top);

// The clipboard holding text, as another program would leave it.
void putOnClipboard(HWND owner, const std::wstring& text);

// The next message box of this thread, answered with OK: its caption, text, owner and icon.
struct ErrorBoxWatch {
  std::wstring caption, text;
  HWND owner = nullptr;
  bool stopIcon = false;
  bool seen = false;
  UINT_PTR timer;

  static ErrorBoxWatch*& current();
  ErrorBoxWatch();
  ~ErrorBoxWatch();

  static BOOL CALLBACK findBox(HWND window, LPARAM found);
  static BOOL CALLBACK findIcon(HWND child, LPARAM watch);
  static void CALLBACK look(HWND, UINT, UINT_PTR, DWORD);
};

// A thread timer calling tick while it lives: it fires inside whatever message loop runs.
class Ticker {
 public:
  explicit Ticker(std::function<void()> tick);
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

 private:
  static Ticker*& current();
  static void CALLBACK fired(HWND, UINT, UINT_PTR, DWORD);

  std::function<void()> tick_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
};

// Whether a wait for a window of the test's, begun at since, has gone on too long. A bound, not a
// pause: a dialog that never comes or never fills fails the test instead of hanging it.
bool waitedTooLong(ULONGLONG since);

}  // namespace wintest
