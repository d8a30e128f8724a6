#pragma once
// A JPEG's size from its frame header (SOFn) and its EXIF orientation (APP1 "Exif", the TIFF
// IFD0's tag 0x0112), from the segments before the first scan.

#include "pictures/ByteOrder.h"

namespace pictures {

struct JpegHeader {
  int width = 0;
  int height = 0;
  int orientation = 1;  // 1 to 8; 1 when the file gives none, or one out of range
};

// bytes start with the JPEG signature; throws damagedPicture() when no frame header is found,
// unsupportedPicture() for a frame of a kind the decoder does not take.
JpegHeader readJpegHeader(Bytes bytes);

// The orientation an APP1 segment's payload gives: 1 when it holds none.
int exifOrientation(Bytes payload);

}  // namespace pictures
