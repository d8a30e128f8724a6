/*
 * Finds the banner among the module's resources, decodes it once on construction and stretches it
 * on each draw; without a resource the picture stays empty and draw fills the target with a plain
 * colour.
 */
#include "app/win32/Banner.h"

namespace win32 {

Banner::Banner(HINSTANCE module) {
  HRSRC resource = FindResourceW(module, L"BANNER", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!resource) return;
  HGLOBAL loaded = LoadResource(module, resource);  // part of the module: never freed
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return;
  picture_ = decodePicture(data, SizeofResource(module, resource));
}

void Banner::draw(HDC dc, const RECT& target) const {
  if (!picture_.bitmap) {
    FillRect(dc, &target, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  drawPicture(dc, picture_, target);
}

}  // namespace win32
