#include "pictures/Orientation.h"

#include <algorithm>

namespace pictures {

Raster upright(PixelView stored, int orientation) {
  const int w = stored.width;
  const int h = stored.height;
  const bool quarter = turnsQuarter(orientation);
  Raster shown(quarter ? h : w, quarter ? w : h, stored.channels);
  const std::size_t pixel = static_cast<std::size_t>(stored.channels);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      // The stored pixel that is shown at (x, y).
      int sx, sy;
      switch (orientation) {
        case 2: sx = w - 1 - x, sy = y; break;          // mirrored left to right
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;  // turned half round
        case 4: sx = x, sy = h - 1 - y; break;          // mirrored top to bottom
        case 5: sx = y, sy = x; break;                  // mirrored along the main diagonal
        case 6: sx = y, sy = h - 1 - x; break;          // to be turned a quarter clockwise
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;  // mirrored along the other diagonal
        case 8: sx = w - 1 - y, sy = x; break;          // to be turned a quarter anticlockwise
        default: sx = x, sy = y; break;
      }
      std::copy_n(stored.at(sx, sy), pixel, shown.at(x, y));
    }
  }
  return shown;
}

}  // namespace pictures
