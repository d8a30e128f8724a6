#include "app/form/PageFit.h"

#include <algorithm>

namespace form {

std::optional<PageFit> PageFit::of(const RectF& area, std::int32_t pageWidth, std::int32_t pageHeight) {
  if (pageWidth <= 0 || pageHeight <= 0 || area.width <= 0 || area.height <= 0) return std::nullopt;
  const double scale = std::min(area.width / pageWidth, area.height / pageHeight);
  const double width = pageWidth * scale, height = pageHeight * scale;
  return PageFit({area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height}, scale);
}

RectF PageFit::drawn(const batch::PageBox& box) const {
  return {page_.left + box.left * scale_, page_.top + box.top * scale_, box.width * scale_, box.height * scale_};
}

PointF PageFit::onPage(PointF areaPoint) const {
  return {(areaPoint.x - page_.left) / scale_, (areaPoint.y - page_.top) / scale_};
}

}  // namespace form
