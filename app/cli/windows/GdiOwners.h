#pragma once
// Owners of what playing a page's picture takes from GDI: the picture, the bitmap it is played
// into, the memory DC that draws there, and the bitmap's selection into that DC.
// The same shape as app/win32/GdiObject.h, which this folder may not include.

#include <windows.h>

#include "base/UniqueHandle.h"

namespace cli {

inline void deleteEnhMetaFile(HENHMETAFILE picture) { DeleteEnhMetaFile(picture); }
using EnhMetaFile = base::UniqueHandle<HENHMETAFILE, deleteEnhMetaFile>;

inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
using GdiObject = base::UniqueHandle<HGDIOBJ, deleteGdiObject>;

inline void deleteDc(HDC dc) { DeleteDC(dc); }
using MemoryDc = base::UniqueHandle<HDC, deleteDc>;

// The object the DC held before goes back in when this goes, before the object's owner frees it.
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

}  // namespace cli
