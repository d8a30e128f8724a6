#include "app/form/SkinGeometry.h"

#include <algorithm>

#include "app/form/SkinLook.h"

namespace form::skin {

Edges edgesAt(Point pos, Size window, int frame, int grip) {
  const int w = window.width;
  const int h = window.height;
  if (frame <= 0 || pos.x < 0 || pos.y < 0 || pos.x >= w || pos.y >= h) return {};
  const bool inLeft = pos.x < frame;
  const bool inRight = pos.x >= w - frame;
  const bool inTop = pos.y < frame;
  const bool inBottom = pos.y >= h - frame;
  if (!inLeft && !inRight && !inTop && !inBottom) return {};
  grip = std::max(frame, grip);
  const bool onHorizontal = inTop || inBottom;
  const bool onVertical = inLeft || inRight;
  Edges edges;
  if (inLeft || (onHorizontal && pos.x < grip))
    edges.left = true;
  else if (inRight || (onHorizontal && pos.x >= w - grip))
    edges.right = true;
  if (inTop || (onVertical && pos.y < grip))
    edges.top = true;
  else if (inBottom || (onVertical && pos.y >= h - grip))
    edges.bottom = true;
  return edges;
}

Area areaAt(Point pos, Size window, int frame, int grip, int captionHeight) {
  if (pos.x < 0 || pos.y < 0 || pos.x >= window.width || pos.y >= window.height) return Area::Client;
  if (edgesAt(pos, window, frame, grip).any()) return Area::Border;
  if (pos.y < captionHeight) return Area::Caption;
  return Area::Client;
}

CaptionLayout captionLayout(int windowWidth, int dpi, bool withIcon) {
  const int f = scaled(frameWidth, dpi);
  const int caption = scaled(captionHeight, dpi);
  const int icon = scaled(iconSize, dpi);
  const int bw = scaled(buttonWidth, dpi);
  const int bh = scaled(buttonHeight, dpi);
  CaptionLayout layout;
  layout.icon = {f + scaled(iconLeft, dpi), (caption - icon) / 2, icon, icon};
  layout.close = {windowWidth - f - bw, (caption - bh) / 2, bw, bh};
  layout.minimize = {layout.close.left - scaled(buttonGap, dpi) - bw, layout.close.top, bw, bh};
  const int titleLeft = (withIcon ? layout.icon.left + layout.icon.width : f) + scaled(titleGap, dpi);
  layout.title = {titleLeft, 0, std::max(0, layout.minimize.left - scaled(titleButtonGap, dpi) - titleLeft), caption};
  return layout;
}

}  // namespace form::skin
