#pragma once
// Owners of the window manager's objects a window makes for itself besides its controls: a popup
// menu, a popup window such as a tooltip.

#include <windows.h>

#include "base/UniqueHandle.h"

namespace win32 {

inline void destroyMenu(HMENU menu) { DestroyMenu(menu); }
using OwnedMenu = base::UniqueHandle<HMENU, destroyMenu>;

inline void destroyWindow(HWND window) { DestroyWindow(window); }
using OwnedWindow = base::UniqueHandle<HWND, destroyWindow>;

}  // namespace win32
