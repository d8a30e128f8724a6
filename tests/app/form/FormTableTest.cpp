// The table both views build the window from: what holds across its rows, scaling to a monitor's
// DPI, the centring rule, and where the skin's parts stand and what a press on them does.

#include "app/form/FormTable.h"
#include "app/form/SkinGeometry.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "base/Utf.h"

using form::ControlId;
using form::ControlKind;

TEST(FormTable, EveryControlOnceByItsOwnNameInsideTheClientArea) {
  std::set<std::u16string_view> names;
  std::set<ControlId> ids;
  for (const form::ControlEntry& entry : form::controls()) {
    const std::string name = base::toUtf8(entry.name);
    EXPECT_TRUE(names.insert(entry.name).second) << name;
    EXPECT_TRUE(ids.insert(entry.id).second) << name;
    EXPECT_EQ(&form::control(entry.id), &entry) << name;
    EXPECT_LE(entry.bounds.left + entry.bounds.width, form::kClientSize.width) << name;
    EXPECT_LE(entry.bounds.top + entry.bounds.height, form::kClientSize.height) << name;
    // only the banner follows the width, and only the boxes and buttons take focus
    EXPECT_EQ(entry.followsWidth, entry.id == ControlId::Image1) << name;
    const bool focusable = entry.kind == ControlKind::Edit || entry.kind == ControlKind::Memo ||
                           entry.kind == ControlKind::Button || entry.kind == ControlKind::Choice;
    EXPECT_EQ(entry.tabOrder.has_value(), focusable) << name;
    EXPECT_EQ(entry.font == form::FontKind::Link, entry.kind == ControlKind::Link) << name;
    EXPECT_EQ(entry.items.empty(), entry.kind != ControlKind::Choice) << name;
    // only the PDF folder, its link and the further fields' line wait for the logic to show them
    EXPECT_EQ(entry.startsHidden, entry.id == ControlId::Label10 || entry.id == ControlId::Label11 ||
                                      entry.id == ControlId::Label12)
        << name;
  }
  EXPECT_EQ(form::controls().size(), 26u);
  EXPECT_EQ(form::control(ControlId::Label7).caption, u"状态：");
  const auto items = form::control(ControlId::ComboBox1).items;
  EXPECT_EQ(std::vector<std::u16string_view>(items.begin(), items.end()),
            (std::vector<std::u16string_view>{u"打印机", u"PDF 文件"}));
  EXPECT_EQ(items[static_cast<int>(form::OutputItem::PdfFiles)], u"PDF 文件");
}

TEST(FormTable, TabOrderFollowsTheControlsOwnNumbers) {
  const auto order = form::tabOrder();
  ASSERT_EQ(order.size(), 13u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(form::control(order[i]).tabOrder, static_cast<int>(i)) << base::toUtf8(form::control(order[i]).name);
  }
  EXPECT_EQ(order.front(), ControlId::Edit1);
  EXPECT_EQ(order[8], ControlId::Button4);
  // what came later comes after the window as designed: the preview, then the output's
  EXPECT_EQ(order[9], ControlId::Button5);
  EXPECT_EQ(order[10], ControlId::ComboBox1);
  EXPECT_EQ(order[11], ControlId::Button6);
  EXPECT_EQ(order.back(), ControlId::Button7);
}

TEST(FormTable, LinksWidthFollowersAndTheMemoAreTheRowsOfTheirKind) {
  const auto ids = [](std::span<const ControlId> picked) {
    return std::vector<ControlId>(picked.begin(), picked.end());
  };
  EXPECT_EQ(ids(form::links()), (std::vector{ControlId::Label8, ControlId::Label9, ControlId::Label11}));
  EXPECT_EQ(ids(form::widthFollowers()), (std::vector{ControlId::Image1}));
  EXPECT_EQ(form::memo(), ControlId::Memo1);
}

TEST(FormTable, FontsAndTheFilter) {
  const form::FontFace& window = form::font(form::FontKind::Window);
  EXPECT_EQ(window.family, u"Tahoma");
  EXPECT_EQ(window.pixelHeight, 11);
  EXPECT_FALSE(window.underline);
  const form::FontFace& link = form::font(form::FontKind::Link);
  EXPECT_EQ(link.family, u"新宋体");
  EXPECT_EQ(link.pixelHeight, 15);
  EXPECT_TRUE(link.underline);
  EXPECT_EQ(link.colour, 0x0000FFu);
  const form::FileFilter& filter = form::openFileFilter();
  EXPECT_EQ(filter.description, u"word文档");
  ASSERT_EQ(filter.patterns.size(), 2u);
  EXPECT_EQ(filter.patterns[0], u"*.doc");
  EXPECT_EQ(filter.patterns[1], u"*.docx");
}

TEST(FormTable, ScaledToTheMonitorsDpiRoundingToTheNearestPixel) {
  struct Case {
    int design, dpi, pixels;
  };
  const Case cases[] = {{384, 96, 384}, {384, 144, 576}, {13, 120, 16}, {21, 120, 26}, {11, 144, 17},
                        {1, 144, 2},    {3, 72, 2},      {0, 192, 0},   {-5, 144, -8}};
  for (const auto& c : cases) EXPECT_EQ(form::scaled(c.design, c.dpi), c.pixels) << c.design << " at " << c.dpi;
  EXPECT_EQ(form::scaled(form::Rect{70, 172, 219, 21}, 120), (form::Rect{88, 215, 274, 26}));
}

TEST(FormTable, CentredOnTheDesktopNeverBeforeItsCorner) {
  struct Case {
    form::Rect desktop;
    form::Size window;
    form::Point place;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {392, 615}, {764, 233}},
      {{0, 0, 1921, 1081}, {393, 616}, {764, 232}},      // halves rounded down
      {{-1280, 0, 3200, 1080}, {392, 615}, {124, 233}},  // a monitor left of the main one
      {{0, 0, 300, 400}, {392, 615}, {0, 0}},            // larger than the desktop
      {{-1280, -200, 200, 300}, {392, 615}, {-1280, -200}},
  };
  for (const auto& c : cases) EXPECT_EQ(form::centredOn(c.desktop, c.window), c.place);
}

TEST(SkinGeometry, CaptionPartsStandFromTheRightEdgeAndScaleWithTheDpi) {
  using form::Rect;
  const form::skin::CaptionLayout design = form::skin::captionLayout(392, 96);
  EXPECT_EQ(design.close, (Rect{356, 4, 32, 20}));
  EXPECT_EQ(design.minimize, (Rect{322, 4, 32, 20}));
  EXPECT_EQ(design.icon, (Rect{8, 6, 16, 16}));
  EXPECT_EQ(design.title, (Rect{30, 0, 284, 28}));
  EXPECT_EQ(form::skin::captionLayout(392, 96, false).title, (Rect{10, 0, 304, 28}));
  const form::skin::CaptionLayout large = form::skin::captionLayout(588, 144);
  EXPECT_EQ(large.close, (Rect{534, 6, 48, 30}));
  EXPECT_EQ(large.minimize, (Rect{483, 6, 48, 30}));
  EXPECT_EQ(large.icon, (Rect{12, 9, 24, 24}));
  EXPECT_EQ(form::skin::captionLayout(60, 96).title.width, 0);  // narrower than the buttons: no room
}

TEST(SkinGeometry, PressesOnTheFrameResizeOnTheCaptionMove) {
  using form::skin::Area;
  const form::Size window{392, 615};
  struct Case {
    form::Point at;
    Area area;
    form::skin::Edges edges;
  };
  const Case cases[] = {
      {{0, 300}, Area::Border, {.left = true}},
      {{391, 614}, Area::Border, {.right = true, .bottom = true}},
      {{15, 0}, Area::Border, {.left = true, .top = true}},  // within the corner's grip
      {{16, 0}, Area::Border, {.top = true}},
      {{200, 10}, Area::Caption, {}},
      {{200, 300}, Area::Client, {}},
      {{-1, 300}, Area::Client, {}},  // outside the window
  };
  for (const auto& c : cases) {
    EXPECT_EQ(form::skin::areaAt(c.at, window, 4, 16, 28), c.area) << c.at.x << "," << c.at.y;
    EXPECT_EQ(form::skin::edgesAt(c.at, window, 4, 16), c.edges) << c.at.x << "," << c.at.y;
  }
}

TEST(FormTable, NoTwoControlsShareAPixelThePreviewButtonIncluded) {
  const auto overlap = [](const form::Rect& a, const form::Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
  };
  // The status grows to the right with its caption: its whole row is its own.
  const auto room = [](const form::ControlEntry& entry) {
    form::Rect bounds = entry.bounds;
    if (entry.id == ControlId::Label7) bounds.width = form::kClientSize.width - bounds.left;
    return bounds;
  };
  const auto controls = form::controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t k = i + 1; k < controls.size(); ++k) {
      EXPECT_FALSE(overlap(room(controls[i]), room(controls[k])))
          << base::toUtf8(controls[i].name) << " and " << base::toUtf8(controls[k].name);
    }
  }
}
