#pragma once
// The banner picture: the JPEG the program carries as the resource "BANNER", decoded by WIC.

#include <windows.h>

#include "app/win32/WicPicture.h"

namespace win32 {

class Banner {
 public:
  // Empty when the module carries no banner or WIC cannot read it: the window shows the face colour.
  explicit Banner(HINSTANCE module);

  SIZE size() const { return picture_.size; }
  // Stretched to fill target, proportions not kept.
  void draw(HDC dc, const RECT& target) const;

 private:
  DecodedPicture picture_;
};

}  // namespace win32
