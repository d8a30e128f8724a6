#pragma once
// Where the preview draws the page: scaled to fit an area keeping its aspect, centred in it; and
// the way back from a point of the area to a point on the page. Both toolkits draw with it, so a
// click lands on the cell that is drawn under it.

#include <cstdint>
#include <optional>

#include "batch/PagePreview.h"

namespace form {

struct PointF {
  double x = 0, y = 0;
  bool operator==(const PointF&) const = default;
};

struct RectF {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const RectF&) const = default;
};

class PageFit {
 public:
  // None when the page has no size or the area no room.
  static std::optional<PageFit> of(const RectF& area, std::int32_t pageWidth, std::int32_t pageHeight);

  // The page's place in the area.
  RectF page() const { return page_; }
  // Area units per point.
  double scale() const { return scale_; }
  // A box given in points on the page, in the area's units.
  RectF drawn(const batch::PageBox& box) const;
  // A point of the area, in points from the page's top left corner.
  PointF onPage(PointF areaPoint) const;

 private:
  PageFit(RectF page, double scale) : page_(page), scale_(scale) {}

  RectF page_;
  double scale_;
};

}  // namespace form
