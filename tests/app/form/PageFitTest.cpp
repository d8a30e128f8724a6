// The page scaled to fit the preview's area, keeping its aspect and centred, and a point of the
// area taken back to the page.

#include "app/form/PageFit.h"

#include <gtest/gtest.h>

using form::PageFit;
using form::PointF;
using form::RectF;

TEST(PageFit, ThePageFillsTheAreaOneWayAndIsCentredTheOther) {
  struct Case {
    RectF area;
    std::int32_t pageWidth, pageHeight;
    RectF page;
    double scale;
  };
  const Case cases[] = {
      {{0, 0, 595, 842}, 595, 842, {0, 0, 595, 842}, 1.0},                  // the page's own size
      {{0, 0, 300, 842}, 600, 842, {0, 210.5, 300, 421}, 0.5},              // narrow: full width, centred down
      {{0, 0, 1200, 421}, 600, 842, {450, 0, 300, 421}, 0.5},               // low: full height, centred across
      {{10, 20, 1190, 1684}, 595, 842, {10, 20, 1190, 1684}, 2.0},          // the area's own corner
      {{8, 8, 544, 742}, 842, 595, {8, 186.79, 544, 384.42}, 544.0 / 842},  // landscape in a portrait area
  };
  for (const Case& c : cases) {
    const std::optional<PageFit> fit = PageFit::of(c.area, c.pageWidth, c.pageHeight);
    ASSERT_TRUE(fit) << c.area.width << "x" << c.area.height;
    EXPECT_DOUBLE_EQ(fit->scale(), c.scale);
    EXPECT_DOUBLE_EQ(fit->page().left, c.page.left);
    EXPECT_NEAR(fit->page().top, c.page.top, 0.01);
    EXPECT_DOUBLE_EQ(fit->page().width, c.page.width);
    EXPECT_NEAR(fit->page().height, c.page.height, 0.01);
  }
}

TEST(PageFit, NoPageWithoutASizeOrWithoutRoom) {
  EXPECT_FALSE(PageFit::of({0, 0, 100, 100}, 0, 842));
  EXPECT_FALSE(PageFit::of({0, 0, 100, 100}, 595, -1));
  EXPECT_FALSE(PageFit::of({0, 0, 0, 100}, 595, 842));
  EXPECT_FALSE(PageFit::of({0, 0, 100, -5}, 595, 842));
}

TEST(PageFit, BoxesAreDrawnScaledFromThePageCornerAndPointsGoBack) {
  const PageFit fit = *PageFit::of({0, 0, 1200, 421}, 600, 842);  // page at (450, 0), half size
  EXPECT_EQ(fit.drawn({90, 100, 100, 30}), (RectF{495, 50, 50, 15}));
  EXPECT_EQ(fit.onPage({495, 50}), (PointF{90, 100}));
  EXPECT_EQ(fit.onPage({520, 57.5}), (PointF{140, 115}));
  EXPECT_EQ(fit.onPage({440, -2}), (PointF{-20, -4}));  // beside the page: outside it
}
