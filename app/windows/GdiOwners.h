#pragma once
// Owners of GDI objects and device contexts, and the selection of an object into a DC, so that
// nothing drawn is freed or put back by hand.

#include <windows.h>

#include "base/UniqueHandle.h"

namespace app {

// A pen, brush, font, region or bitmap: freed by DeleteObject.
inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
using GdiObject = base::UniqueHandle<HGDIOBJ, deleteGdiObject>;

// An enhanced metafile from SetEnhMetaFileBits: freed by DeleteEnhMetaFile.
inline void deleteEnhMetaFile(HENHMETAFILE metafile) { DeleteEnhMetaFile(metafile); }
using EnhMetaFile = base::UniqueHandle<HENHMETAFILE, deleteEnhMetaFile>;

// A memory DC from CreateCompatibleDC: freed by DeleteDC.
inline void deleteDc(HDC dc) { DeleteDC(dc); }
using MemoryDc = base::UniqueHandle<HDC, deleteDc>;

// A window's DC from GetDC or GetWindowDC: handed back to the same window by ReleaseDC.
class WindowDc {
 public:
  static WindowDc client(HWND window) { return WindowDc(window, GetDC(window)); }
  static WindowDc whole(HWND window) { return WindowDc(window, GetWindowDC(window)); }
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }

 private:
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}

  HWND window_;
  HDC dc_;
};

// An object selected into a DC; the one it replaced goes back in when this goes, before the
// object's own owner frees it.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace app
