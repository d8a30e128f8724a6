#pragma once
// What every top-level window of ours is built on: its class, registered with the first window of
// its name and unregistered when the program ends, and the window procedure that finds the
// object behind the window (stored in it at WM_NCCREATE) and hands it each message.

#include <windows.h>

#include <string>

#include "base/Failure.h"

namespace win32 {

// A window class of ours; the window procedure is WindowBase's.
struct WindowClass {
  const wchar_t* name;
  // A resource of the module's, with the system's application icon when the module has none; no
  // icon when null.
  const wchar_t* icon = nullptr;
  HBRUSH background = nullptr;
};

class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  // Null until the window is made and again once it is gone.
  HWND handle() const { return window_; }

 protected:
  WindowBase() = default;
  // A derived window destroys its window in its own destructor, where its handling still
  // answers; one left over goes here, with the system's handling only.
  ~WindowBase();

  // Makes the window with this object behind it, registering its class first if need be. Either
  // failing throws failure(), made at once, so that it may read GetLastError.
  void create(HINSTANCE instance, const WindowClass& windowClass, const std::wstring& caption, DWORD style, POINT place,
              SIZE size, HWND owner, base::Failure (*failure)());

  // Every message of the window from WM_NCCREATE to WM_NCDESTROY, after which handle() is null.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // The object behind a window of the named class, or null.
  static WindowBase* behind(HWND window, const wchar_t* className);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
};

}  // namespace win32
