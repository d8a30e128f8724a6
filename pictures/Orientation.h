#pragma once
// Pixels turned upright as EXIF's orientation says they are to be shown.

#include "pictures/Pixels.h"

namespace pictures {

// Orientations 5 to 8 turn the picture a quarter: its width becomes its height.
constexpr bool turnsQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// stored: as the file holds it; orientation 1 to 8 (any other value counts as 1).
Raster upright(PixelView stored, int orientation);

}  // namespace pictures
