#pragma once
// A picture file held in memory (JPEG, PNG, whatever WIC reads), decoded by WIC into a bitmap
// GDI can draw: the banner, and a page the Linux Word drew.

#include <windows.h>

#include <cstddef>

#include "app/windows/GdiOwners.h"

namespace win32 {

struct DecodedPicture {
  app::GdiObject bitmap;  // a 32-bit top-down DIB section; empty when WIC cannot read the bytes
  SIZE size{};
};

DecodedPicture decodePicture(const void* data, std::size_t length);

// The picture stretched over target with halftone, proportions as target has them.
void drawPicture(HDC dc, const DecodedPicture& picture, const RECT& target);

}  // namespace win32
