#pragma once
// Where the skin's parts stand on a window and what a press there does, for both skins. Lengths
// are the caller's pixels: the metrics of SkinLook.h scaled to the window's DPI.

#include "app/form/FormTable.h"

namespace form::skin {

struct Edges {
  bool left = false, top = false, right = false, bottom = false;
  bool any() const { return left || top || right || bottom; }
  friend bool operator==(const Edges&, const Edges&) = default;
};

// Which edges a press at pos (window coordinates) resizes: none inside the frame. Along an edge,
// grip pixels next to a corner grab the corner.
Edges edgesAt(Point pos, Size window, int frame, int grip);

enum class Area { Client, Caption, Border };
// What a press at pos does: resize (Border), move (Caption) or nothing for the skin (Client).
Area areaAt(Point pos, Size window, int frame, int grip, int captionHeight);

// The caption bar's parts on a window of the given width, at dpi; without an icon the title
// starts where the icon would.
struct CaptionLayout {
  Rect icon, title, minimize, close;
};
CaptionLayout captionLayout(int windowWidth, int dpi, bool withIcon = true);

}  // namespace form::skin
