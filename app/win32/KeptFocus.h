#pragma once
// The focus a top-level window gives back when it is activated again, as a dialog box does; a
// plain window would otherwise take the focus itself and the keys would reach no control.

#include <windows.h>

namespace win32 {

class KeptFocus {
 public:
  // On the window's WM_ACTIVATE: when it is left, the control that has the focus is kept.
  void activated(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) != WA_INACTIVE) return;
    HWND focus = GetFocus();
    if (focus && IsChild(window, focus)) control_ = focus;
  }
  // On the window's WM_SETFOCUS: the kept control if it can take the focus still, else fallback.
  void giveBack(HWND fallback) const {
    const bool usable = control_ && IsWindow(control_) && IsWindowEnabled(control_) && IsWindowVisible(control_);
    SetFocus(usable ? control_ : fallback);
  }
  void forget() { control_ = nullptr; }

 private:
  HWND control_ = nullptr;
};

}  // namespace win32
