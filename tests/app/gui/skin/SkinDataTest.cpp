/*
 * Exercises the window skin from two sides. The SkinWindow tests build a real widget, let SkinData
 * dress it, then send Qt events straight to the child widgets and compare geometry, flags,
 * cursors, menu states and grabbed pixels. The SkinHitTest and SkinFallbackDrag tests call
 * SkinData's static functions with plain numbers and need no window. Many tests walk a table of
 * cases on one window, so a case can start from the state the previous one left unless the loop
 * resets it. The styleWarnings list is global because a Qt message handler cannot carry state of
 * its own.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/gui/skin/SkinData.h"
#include "app/gui/skin/SkinWidgets.h"

namespace {

using skin::SkinData;

// The size asked for the client area, not the window: the outer size is larger by extra(). Tests
// that place controls by hand rely on it, for instance a field ending at x 380 and y 571 still
// fits.
constexpr QSize clientSize(384, 583);

// A window that counts its close events and can refuse them, so a test can tell a real close
// request from a window that was merely hidden.
class TestWindow : public QWidget {
 public:
  bool acceptClose = true;
  int closeEvents = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closeEvents;
    // An ignored close event makes QWidget::close() leave the window visible; an accepted one lets
    // it hide.
    event->setAccepted(acceptClose);
  }
};

// One flat colour fills the whole icon, so a single pixel of a screenshot is enough to tell which
// icon was painted.
QIcon solidIcon(Qt::GlobalColor colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

// Delivers one mouse event synchronously, without moving the real pointer. The argument button is
// the one that changed and buttons are those held after the event: a move has NoButton with
// LeftButton held, a release has LeftButton with nothing held.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses at pos (window coordinates), drags by delta and lets go, all on the widget under pos.
void dragWindow(QWidget& window, QPoint pos, QPoint delta) {
  QWidget* target = window.childAt(pos);
  // A fatal assertion leaves just this helper; the calling test runs on and its own geometry check
  // then reports the drag that never happened.
  ASSERT_NE(target, nullptr);
  const QPoint local = target->mapFrom(&window, pos);
  // Both positions are worked out once, before the press. The window may move or grow during the
  // drag, but global + delta stays right on the screen, whereas local + delta is not adjusted for
  // that movement.
  const QPoint global = window.mapToGlobal(pos);
  sendMouse(target, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
  sendMouse(target, QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton);
  sendMouse(target, QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton, Qt::NoButton);
}

// Flattens a menu to its texts, with "-" for a separator, so that order and grouping can be
// compared in one go.
QStringList menuItems(const QMenu* menu) {
  QStringList items;
  for (const QAction* action : menu->actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return items;
}

// Compares channel by channel and leaves alpha out. The default tolerance of 0 asks for an exact
// match; with 3, a channel of 100 accepts 97 to 103.
bool colourNear(QColor actual, QColor expected, int tolerance = 0) {
  return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance &&
         qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Gives each test a fresh window with its own skin. The window is a member and the skin belongs to
// it, so data must not be deleted here.
class SkinWindow : public ::testing::Test {
 protected:
  // Title, icon and font are set before the skin is attached, so the tests also show that it takes
  // over values that were already there, not just later changes.
  SkinWindow() {
    window.setWindowTitle(QStringLiteral("岚舟word表格智能批量打印"));
    window.setWindowIcon(solidIcon(Qt::red));
    window.setFont(QFont(QStringLiteral("Tahoma"), 8));
    data = new SkinData(&window, clientSize);  // owned by the window
  }

  // Null when the caption bar is not a skin::CaptionBar, which is why some tests assert on it
  // before using it.
  skin::CaptionBar* caption() const { return qobject_cast<skin::CaptionBar*>(data->captionBar()); }
  // What the skin adds around the client: a frame on the left, right and bottom, and the caption
  // on top in place of a fourth frame strip. A frame of 4 and a caption of 28 would add 8 by 32,
  // making a 384 by 583 client a 392 by 615 window.
  QSize extra() const { return QSize(2 * data->frameWidth(), data->captionHeight() + data->frameWidth()); }

  TestWindow window;
  SkinData* data = nullptr;
};

TEST_F(SkinWindow, IsFramelessWithMinimizeButNoMaximize) {
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_EQ(window.windowType(), Qt::Window);
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  // The search goes through all descendants, so a maximize button nested anywhere in the caption
  // would raise the count above 2.
  const auto buttons = data->captionBar()->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_TRUE(buttons.contains(data->minimizeButton()));
  EXPECT_TRUE(buttons.contains(data->closeButton()));
  EXPECT_EQ(data->minimizeButton()->toolTip(), QStringLiteral("Minimize"));
  EXPECT_EQ(data->closeButton()->toolTip(), QStringLiteral("Close"));
}

TEST_F(SkinWindow, IsClientPlusCaptionAndFrame) {
  EXPECT_GT(data->frameWidth(), 0);
  EXPECT_GT(data->captionHeight(), 0);
  // Once before it is shown (the lead places controls then) and once after.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    if (shown) window.show();
    EXPECT_EQ(window.size(), clientSize + extra());
    EXPECT_EQ(data->client()->geometry(), QRect(QPoint(data->frameWidth(), data->captionHeight()), clientSize));
    // geometry() is relative to the client's parent, while mapTo() goes up to the window. Checking
    // both shows that no widget in between shifts the client.
    EXPECT_EQ(data->client()->mapTo(&window, QPoint(0, 0)), QPoint(data->frameWidth(), data->captionHeight()));
    // The caption bar covers the full width, side frames included, so the resize strips at the top
    // of the window lie on the caption bar and it has to deal with them.
    EXPECT_EQ(data->captionBar()->geometry(), QRect(0, 0, window.width(), data->captionHeight()));
  }
}

TEST_F(SkinWindow, CaptionFollowsTitleAndIcon) {
  ASSERT_NE(caption(), nullptr);
  EXPECT_EQ(caption()->title(), window.windowTitle());
  // QIcon has no equality operator; copies of one icon share their cache key, so equal keys mean
  // the same icon.
  EXPECT_EQ(caption()->icon().cacheKey(), window.windowIcon().cacheKey());
  EXPECT_EQ(caption()->titleFont().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(caption()->titleFont().bold());

  // Changed after construction, so these values can reach the caption only if it follows the
  // window's changes.
  window.setWindowTitle(QStringLiteral("新的标题"));
  window.setWindowIcon(solidIcon(Qt::blue));
  EXPECT_EQ(caption()->title(), QStringLiteral("新的标题"));
  EXPECT_EQ(caption()->icon().cacheKey(), window.windowIcon().cacheKey());

  // grab() renders the bar without showing the window. Using widget coordinates as image
  // coordinates presumes a device pixel ratio of 1.
  const QImage shot = data->captionBar()->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(caption()->iconRect().center())), QColor(Qt::blue));
}

TEST_F(SkinWindow, MinimizeButtonMinimizes) {
  window.show();
  QTest::mouseClick(data->minimizeButton(), Qt::LeftButton);
  EXPECT_TRUE(window.isMinimized());
}

TEST_F(SkinWindow, CloseButtonGoesThroughCloseEvent) {
  window.show();
  // The refusal comes first: a button that hid the window directly would leave the count at 0 and
  // the window invisible.
  window.acceptClose = false;
  QTest::mouseClick(data->closeButton(), Qt::LeftButton);
  EXPECT_EQ(window.closeEvents, 1);
  EXPECT_TRUE(window.isVisible());

  window.acceptClose = true;
  QTest::mouseClick(data->closeButton(), Qt::LeftButton);
  EXPECT_EQ(window.closeEvents, 2);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SkinWindow, SystemMenuHasRestoreMinimizeAndClose) {
  // The other menu tests pick actions by this order: 0 is Restore, 1 Minimize, 2 the separator and
  // 3 Close. A change here has to be carried over to those indices.
  EXPECT_EQ(menuItems(data->systemMenu()), QStringList({QStringLiteral("Restore"), QStringLiteral("Minimize"),
                                                        QStringLiteral("-"), QStringLiteral("Close")}));
}

TEST_F(SkinWindow, SystemMenuEnablesItemsByWindowState) {
  struct Case {
    const char* name;
    std::function<void(QWidget&)> apply;
    bool restore;
    bool minimize;
  };
  // The cases run in sequence on one window; the last checks that leaving the minimised state
  // switches both items back.
  const std::vector<Case> cases = {
      {"normal", [](QWidget& w) { w.showNormal(); }, false, true},
      {"minimised", [](QWidget& w) { w.showMinimized(); }, true, false},
      {"restored again", [](QWidget& w) { w.showNormal(); }, false, true},
  };
  // The menu is never opened here, so the items must follow the window state by themselves and not
  // wait until the menu is about to show. The same action objects must also last through the state
  // changes, as the list is fetched once.
  const QList<QAction*> actions = data->systemMenu()->actions();
  ASSERT_EQ(actions.size(), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply(window);
    EXPECT_EQ(actions[0]->isEnabled(), c.restore);
    EXPECT_EQ(actions[1]->isEnabled(), c.minimize);
    EXPECT_TRUE(actions[3]->isEnabled());
  }
}

TEST_F(SkinWindow, SystemMenuItemsActOnTheWindow) {
  const QList<QAction*> actions = data->systemMenu()->actions();
  ASSERT_EQ(actions.size(), 4);
  window.show();
  // Minimize comes first because Restore needs a minimised window to act on, and Close comes last
  // because it hides the window.
  actions[1]->trigger();
  EXPECT_TRUE(window.isMinimized());
  actions[0]->trigger();
  EXPECT_FALSE(window.isMinimized());
  actions[3]->trigger();
  EXPECT_EQ(window.closeEvents, 1);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SkinWindow, SystemMenuOpensFromIconRightClickAndAltSpace) {
  window.show();
  window.activateWindow();
  // Activation is asynchronous, so the test waits for it before sending keys, and stops here if
  // the window does not become active in time.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_NE(caption(), nullptr);
  const QPoint onTitle = caption()->titleRect().center();

  struct Case {
    const char* name;
    std::function<void()> act;
    bool opens;
  };
  // Besides the ways to open the menu, the table holds two left-button gestures on the title that
  // must not open it. The point 3 pixels left of the minimize button checks that a right click
  // also works away from the middle of the title.
  const std::vector<Case> cases = {
      {"click on icon", [&] { QTest::mouseClick(caption(), Qt::LeftButton, {}, caption()->iconRect().center()); },
       true},
      {"right click on title", [&] { QTest::mouseClick(caption(), Qt::RightButton, {}, onTitle); }, true},
      {"right click near the buttons",
       [&] { QTest::mouseClick(caption(), Qt::RightButton, {}, QPoint(data->minimizeButton()->x() - 3, onTitle.y())); },
       true},
      {"Alt+Space", [&] { QTest::keyClick(&window, Qt::Key_Space, Qt::AltModifier); }, true},
      {"left click on title", [&] { QTest::mouseClick(caption(), Qt::LeftButton, {}, onTitle); }, false},
      {"double click on title", [&] { QTest::mouseDClick(caption(), Qt::LeftButton, {}, onTitle); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    // This is read as soon as the gesture returns, so the menu has to open without blocking, as
    // popup() does; with exec() the simulated click would not return until the menu closed.
    EXPECT_EQ(data->systemMenu()->isVisible(), c.opens);
    // Closes the menu so that the next case starts without it: a menu left open would make a case
    // pass that opened nothing, or fail one that expects none.
    data->systemMenu()->hide();
  }
}

TEST_F(SkinWindow, DoubleClickOnCaptionDoesNothing) {
  window.show();
  const QRect before = window.geometry();
  QTest::mouseDClick(caption(), Qt::LeftButton, {}, caption()->titleRect().center());
  // A double click on a title bar commonly maximizes a window; this one has no maximize, so state
  // and geometry must both stay as they were.
  EXPECT_EQ(window.windowState(), Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), before);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(SkinWindow, ClientClipsWhenSmallerAndGrowsWhenLarger) {
  auto* corner = new QLineEdit(data->client());
  // Fits in the initial client but starts at x 300. In a window 300 wide the client is narrower
  // than 300, so the field lies wholly outside it; at 600 by 800 it is back in view.
  corner->setGeometry(300, 550, 80, 21);
  window.show();

  struct Case {
    const char* name;
    QSize windowSize;
    bool cornerVisible;
  };
  const std::vector<Case> cases = {
      {"smaller", QSize(300, 400), false},
      {"larger", QSize(600, 800), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // resize() is held to the widget's minimum size, so the smaller case also requires that the
    // skin sets no minimum above 300 by 400.
    window.resize(c.windowSize);
    EXPECT_EQ(data->client()->size(), c.windowSize - extra());
    // Neither case may move or scale the control: the client cuts it off or leaves room around it,
    // and offers no scroll bars.
    EXPECT_EQ(corner->geometry(), QRect(300, 550, 80, 21));
    EXPECT_EQ(corner->visibleRegion().isEmpty(), !c.cornerVisible);
    EXPECT_TRUE(window.findChildren<QAbstractScrollArea*>().isEmpty());
    EXPECT_TRUE(window.findChildren<QScrollBar*>().isEmpty());
  }
}

TEST_F(SkinWindow, CaptionDragMovesTheWindowWithoutAWindowManager) {
  window.show();
  // True means the platform has taken the move over, and synthetic events would no longer decide
  // where the window goes. Only when it declines does the skin's own dragging run.
  if (window.windowHandle()->startSystemMove()) GTEST_SKIP() << "the platform moves windows itself";
  const QRect before = window.geometry();
  dragWindow(window, caption()->titleRect().center(), QPoint(30, 20));
  EXPECT_EQ(window.geometry(), before.translated(30, 20));
}

// A press held while a call ran comes afterwards, marked as the application's own, and the
// button may be up by then: handed to the window manager, the window would follow the mouse.
TEST_F(SkinWindow, APressHandedOnAfterACallIsDraggedByTheSkinUntilItsRelease) {
  window.show();
  std::vector<Qt::Edges> toWindowManager;
  // Stands in for the window manager: it records the edges it was asked to drag and returns true
  // to say that it took the drag.
  data->windowManagerDrag = [&](Qt::Edges edges) {
    toWindowManager.push_back(edges);
    return true;
  };
  const QPoint onCaption = caption()->titleRect().center();
  const QPoint onRightEdge(window.width() - 1, window.height() / 2);
  // One position starts a move and the other a resize, so both kinds of drag go through the same
  // steps.
  for (const QPoint pos : {onCaption, onRightEdge}) {
    QWidget* target = window.childAt(pos);
    const QPoint local = target->mapFrom(&window, pos);
    const QPoint global = window.mapToGlobal(pos);
    // Unlike sendMouse, this sets the event source, which is what tells a fresh press from one
    // handed on by the application.
    const auto send = [&](QEvent::Type type, QPoint delta, Qt::MouseButton button, Qt::MouseButtons buttons,
                          Qt::MouseEventSource source) {
      QMouseEvent event(type, local + delta, local + delta, global + delta, button, buttons, Qt::NoModifier, source);
      QApplication::sendEvent(target, &event);
    };

    // Pressed now: the window manager takes it.
    toWindowManager.clear();
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton, Qt::MouseEventNotSynthesized);
    send(QEvent::MouseButtonRelease, {}, Qt::LeftButton, Qt::NoButton, Qt::MouseEventNotSynthesized);
    EXPECT_EQ(toWindowManager.size(), 1u);

    // Handed on: the skin drags, and the release ends it.
    toWindowManager.clear();
    const QRect before = window.geometry();
    const auto handedOn = Qt::MouseEventSynthesizedByApplication;
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton, handedOn);
    send(QEvent::MouseMove, {12, 9}, Qt::NoButton, Qt::LeftButton, handedOn);
    send(QEvent::MouseButtonRelease, {12, 9}, Qt::LeftButton, Qt::NoButton, handedOn);
    const QRect dragged = window.geometry();
    // A move with no button held, well away from the release point. If the release had not ended
    // the drag, the window would jump here by the larger delta.
    send(QEvent::MouseMove, {80, 60}, Qt::NoButton, Qt::NoButton, Qt::MouseEventNotSynthesized);
    EXPECT_TRUE(toWindowManager.empty());
    EXPECT_NE(dragged, before);
    EXPECT_EQ(window.geometry(), dragged) << "the window follows the mouse with no button held";
    // Puts the window back for the next position, since onRightEdge was computed from the starting
    // width.
    window.setGeometry(before);
  }
}

TEST_F(SkinWindow, FrameDragResizesTheWindowWithoutAWindowManager) {
  window.show();
  if (window.windowHandle()->startSystemResize(Qt::RightEdge)) GTEST_SKIP() << "the platform resizes windows itself";
  // Starting at 100, 100 leaves room on the screen for the cases that pull the left and top edges
  // outwards.
  const QRect start(100, 100, window.width(), window.height());
  const int w = start.width();
  const int h = start.height();

  struct Case {
    const char* name;
    QPoint pos;
    QPoint delta;
    QRect expected;
  };
  // Positions lie within the frame strips, with w - 1 and h - 1 the last pixels inside. Movement
  // across an edge's direction is ignored: dragging the left edge by -20, 5 shifts the left side
  // by 20 and leaves the height alone. The two caption cases check that the strips on the caption
  // bar resize instead of moving the window.
  const std::vector<Case> cases = {
      {"bottom right corner", {w - 1, h - 1}, {30, 20}, start.adjusted(0, 0, 30, 20)},
      {"left edge", {0, h / 2}, {-20, 5}, start.adjusted(-20, 0, 0, 0)},
      {"bottom edge", {w / 2, h - 2}, {7, -40}, start.adjusted(0, 0, 0, -40)},
      {"top edge, on the caption", {w / 2, 1}, {0, -10}, start.adjusted(0, -10, 0, 0)},
      {"right edge, on the caption", {w - 1, data->captionHeight() - 2}, {15, 0}, start.adjusted(0, 0, 15, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case measures from the same rectangle, so the changes do not add up.
    window.setGeometry(start);
    dragWindow(window, c.pos, c.delta);
    EXPECT_EQ(window.geometry(), c.expected);
    EXPECT_EQ(data->client()->size(), c.expected.size() - extra());
  }
}

TEST_F(SkinWindow, EdgesShowResizeCursors) {
  window.show();
  const int w = window.width();
  const int h = window.height();
  struct Case {
    QPoint pos;
    Qt::CursorShape shape;
  };
  const std::vector<Case> cases = {
      {{1, h / 2}, Qt::SizeHorCursor}, {{w - 1, h / 2}, Qt::SizeHorCursor},   {{w / 2, h - 1}, Qt::SizeVerCursor},
      {{w / 2, 0}, Qt::SizeVerCursor}, {{w - 1, h - 1}, Qt::SizeFDiagCursor}, {{0, h - 1}, Qt::SizeBDiagCursor},
      {{w / 2, 14}, Qt::ArrowCursor},  {{w / 2, h / 2}, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.pos.x() << "," << c.pos.y());
    QWidget* target = window.childAt(c.pos);
    ASSERT_NE(target, nullptr);
    // A move with no button held is a plain hover; the cursor is then read from the widget under
    // the point.
    sendMouse(target, QEvent::MouseMove, target->mapFrom(&window, c.pos), window.mapToGlobal(c.pos), Qt::NoButton,
              Qt::NoButton);
    EXPECT_EQ(target->cursor().shape(), c.shape);
  }

  // Left on a corner, the frame's resize cursor must not spread into the client area.
  const QPoint corner(w - 1, h - 1);
  sendMouse(window.childAt(corner), QEvent::MouseMove, window.childAt(corner)->mapFrom(&window, corner),
            window.mapToGlobal(corner), Qt::NoButton, Qt::NoButton);
  // A widget without a cursor of its own shows its parent's, so the client needs its own arrow if
  // the resize cursor is set on a widget above it.
  EXPECT_EQ(data->client()->cursor().shape(), Qt::ArrowCursor);
}

TEST(SkinHitTest, EdgesAtMapsFrameAndCorners) {
  const QSize size(400, 300);
  const int frame = 4;
  const Qt::Edges none;
  struct Case {
    QPoint pos;
    Qt::Edges edges;
  };
  // With a frame of 4, the strips are pixels 0 to 3 and, at width 400, 396 to 399. Along a strip,
  // the 16 pixels nearest a corner count as that corner: x 15 and 384 belong to it, 16 and 383 do
  // not. Points outside the rectangle, such as -1 or 400, give no edges.
  const std::vector<Case> cases = {
      {{0, 150}, Qt::LeftEdge},
      {{3, 150}, Qt::LeftEdge},
      {{4, 150}, none},
      {{399, 150}, Qt::RightEdge},
      {{396, 150}, Qt::RightEdge},
      {{395, 150}, none},
      {{200, 0}, Qt::TopEdge},
      {{200, 3}, Qt::TopEdge},
      {{200, 4}, none},
      {{200, 299}, Qt::BottomEdge},
      {{200, 296}, Qt::BottomEdge},
      {{200, 295}, none},
      {{0, 0}, Qt::TopEdge | Qt::LeftEdge},
      {{399, 0}, Qt::TopEdge | Qt::RightEdge},
      {{0, 299}, Qt::BottomEdge | Qt::LeftEdge},
      {{399, 299}, Qt::BottomEdge | Qt::RightEdge},
      // Near a corner, the edge strips grab the corner.
      {{15, 299}, Qt::BottomEdge | Qt::LeftEdge},
      {{16, 299}, Qt::BottomEdge},
      {{0, 284}, Qt::BottomEdge | Qt::LeftEdge},
      {{0, 283}, Qt::LeftEdge},
      {{384, 0}, Qt::TopEdge | Qt::RightEdge},
      {{383, 0}, Qt::TopEdge},
      {{399, 15}, Qt::TopEdge | Qt::RightEdge},
      {{399, 16}, Qt::RightEdge},
      {{200, 150}, none},
      {{-1, 150}, none},
      {{400, 150}, none},
      {{200, 300}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.pos.x() << "," << c.pos.y());
    EXPECT_EQ(SkinData::edgesAt(c.pos, size, frame), c.edges);
  }
}

TEST(SkinHitTest, AreaAtTellsMoveFromResize) {
  const QSize size(400, 300);
  using Area = SkinData::Area;
  struct Case {
    QPoint pos;
    Area area;
  };
  // The border wins over the caption, so y 2 is Border although it is above 28. Row 27 is the last
  // of the caption and row 28 the first of the client. A point beyond the width counts as Client,
  // even at caption height.
  const std::vector<Case> cases = {
      {{200, 14}, Area::Caption}, {{200, 27}, Area::Caption}, {{20, 14}, Area::Caption}, {{200, 28}, Area::Client},
      {{200, 150}, Area::Client}, {{200, 2}, Area::Border},   {{2, 14}, Area::Border},   {{397, 14}, Area::Border},
      {{200, 298}, Area::Border}, {{500, 10}, Area::Client},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.pos.x() << "," << c.pos.y());
    EXPECT_EQ(SkinData::areaAt(c.pos, size, 4, 28), c.area);
  }
}

TEST(SkinHitTest, CursorForEdges) {
  struct Case {
    Qt::Edges edges;
    Qt::CursorShape shape;
  };
  // Opposite corners share a cursor because they stretch along the same diagonal: top left with
  // bottom right, top right with bottom left.
  const std::vector<Case> cases = {
      {Qt::LeftEdge, Qt::SizeHorCursor},
      {Qt::RightEdge, Qt::SizeHorCursor},
      {Qt::TopEdge, Qt::SizeVerCursor},
      {Qt::BottomEdge, Qt::SizeVerCursor},
      {Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
      {Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
      {Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
      {Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
      {Qt::Edges(), Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "edges " << c.edges.toInt());
    EXPECT_EQ(SkinData::cursorFor(c.edges), c.shape);
  }
}

TEST(SkinFallbackDrag, ResizedGeometryMovesOnlyDraggedEdgesWithinLimits) {
  const QRect start(100, 100, 400, 300);
  const QSize minimum(200, 100);
  const QSize maximum(600, 500);
  struct Case {
    const char* name;
    Qt::Edges edges;
    QPoint delta;
    QRect expected;
  };
  // The edge opposite the dragged one stays put, also when a limit stops the drag. Dragging left
  // by 300 would leave a width of 100; it is held at 200, and as the right side stays at 500, x
  // becomes 300. Dragging left by -900 is held at 600, so x becomes 500 - 600 = -100.
  const std::vector<Case> cases = {
      {"right ignores vertical", Qt::RightEdge, {30, 99}, {100, 100, 430, 300}},
      {"bottom", Qt::BottomEdge, {-5, 20}, {100, 100, 400, 320}},
      {"left", Qt::LeftEdge, {-20, 0}, {80, 100, 420, 300}},
      {"top", Qt::TopEdge, {0, -10}, {100, 90, 400, 310}},
      {"bottom right", Qt::BottomEdge | Qt::RightEdge, {30, 20}, {100, 100, 430, 320}},
      {"top left", Qt::TopEdge | Qt::LeftEdge, {10, 10}, {110, 110, 390, 290}},
      {"left stops at minimum width", Qt::LeftEdge, {300, 0}, {300, 100, 200, 300}},
      {"right stops at maximum width", Qt::RightEdge, {500, 0}, {100, 100, 600, 300}},
      {"top stops at minimum height", Qt::TopEdge, {0, 250}, {100, 300, 400, 100}},
      {"bottom stops at minimum height", Qt::BottomEdge, {0, -1000}, {100, 100, 400, 100}},
      {"left stops at maximum width", Qt::LeftEdge, {-900, 0}, {-100, 100, 600, 300}},
      {"no edges", Qt::Edges(), {40, 40}, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkinData::resizedGeometry(start, c.edges, c.delta, minimum, maximum), c.expected);
  }
}

QStringList styleWarnings;

// A plain function, as qInstallMessageHandler takes no capturing lambda. While it is installed,
// messages of other types are dropped.
void collectStyleWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg) styleWarnings << message;
}

TEST_F(SkinWindow, StyleSheetStylesControlsAndKeepsTheirFonts) {
  EXPECT_EQ(window.styleSheet(), SkinData::styleSheet());
  // A font rule in the sheet would override the fonts that controls inherit from the window, which
  // the checks below expect to stay Tahoma at 8 points.
  EXPECT_FALSE(SkinData::styleSheet().contains(QStringLiteral("font")));

  auto* edit = new QLineEdit(data->client());
  edit->setGeometry(10, 10, 120, 21);
  auto* memo = new QPlainTextEdit(data->client());
  memo->setGeometry(10, 40, 200, 120);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A hundred lines do not fit in 120 pixels, so the scroll bar has a range and a handle shorter
  // than its track.
  memo->setPlainText(QStringLiteral("张三\n").repeated(100));
  auto* button = new QPushButton(QStringLiteral("开始打印"), data->client());
  button->setGeometry(10, 170, 80, 25);

  styleWarnings.clear();
  // Installed just around the grab, where the controls are styled and painted, and put back at
  // once so that later messages reach the previous handler.
  const QtMessageHandler previous = qInstallMessageHandler(collectStyleWarnings);
  const QImage shot = window.grab().toImage();
  qInstallMessageHandler(previous);
  EXPECT_TRUE(styleWarnings.isEmpty()) << styleWarnings.join('\n').toStdString();

  for (QWidget* control : std::initializer_list<QWidget*>{edit, memo, button}) {
    SCOPED_TRACE(control->metaObject()->className());
    EXPECT_EQ(control->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(control->font().pointSizeF(), 8.0);
  }
  EXPECT_EQ(data->systemMenu()->font().family(), QStringLiteral("Tahoma"));

  const QPoint editOrigin = edit->mapTo(&window, QPoint(0, 0));
  // Column 0 is the field's left border; the point 60 pixels in is the middle of the empty field,
  // clear of border and text.
  EXPECT_EQ(QColor(shot.pixel(editOrigin + QPoint(0, 10))), QColor(skin::palette::editBorder));
  EXPECT_EQ(QColor(shot.pixel(editOrigin + QPoint(60, 10))), QColor(Qt::white));

  // The memo was made after the sheet was set; its scroll bar must still be the skin's.
  const QScrollBar* bar = memo->verticalScrollBar();
  // The window is never shown in this test, so isVisible() would be false; isVisibleTo() asks
  // whether the bar would show along with the window.
  ASSERT_TRUE(bar->isVisibleTo(&window));
  const QPoint barOrigin = bar->mapTo(&window, QPoint(0, 0));
  const int middle = bar->width() / 2;
  // The text is scrolled to its start, so the handle sits at the top: 8 pixels down is handle, and
  // 3 pixels above the bottom is bare track.
  EXPECT_EQ(QColor(shot.pixel(barOrigin + QPoint(middle, 8))), QColor(skin::palette::accent));
  EXPECT_EQ(QColor(shot.pixel(barOrigin + QPoint(middle, bar->height() - 3))), QColor(skin::palette::track));
}

TEST_F(SkinWindow, ScrollBarHandleShowsOnlyWithSomethingToScroll) {
  auto* memo = new QPlainTextEdit(data->client());
  memo->setGeometry(10, 40, 200, 120);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  window.show();
  QScrollBar* bar = memo->verticalScrollBar();

  struct Case {
    const char* name;
    QString text;
    QRgb handle;
  };
  // The third case matters as much as the first: the handle must disappear again when the text
  // that needed it is gone.
  const std::vector<Case> cases = {
      {"empty", QString(), skin::palette::track},
      {"long list", QStringLiteral("张三\n").repeated(100), skin::palette::accent},
      {"emptied again", QString(), skin::palette::track},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo->setPlainText(c.text);
    const QImage shot = bar->grab().toImage();
    // The same pixel is sampled throughout, near the top where the handle rests while the text is
    // unscrolled, so its colour alone tells whether a handle is drawn.
    EXPECT_EQ(QColor(shot.pixel(bar->width() / 2, 8)), QColor(c.handle));
  }
}

TEST_F(SkinWindow, CaptionAndFramePaintInSkinColours) {
  // The window asks for the button-face colour; the skin's own colour still shows.
  data->client()->setBackgroundRole(QPalette::Button);
  const QImage shot = window.grab().toImage();
  const int w = window.width();
  const int h = window.height();
  const int f = data->frameWidth();
  EXPECT_EQ(QColor(shot.pixel(0, h / 2)), QColor(skin::palette::outline));
  // Column 0 is the outline, so the frame colour is sampled halfway into the strip; this needs a
  // frame at least 2 pixels wide.
  EXPECT_EQ(QColor(shot.pixel(f / 2, h / 2)), QColor(skin::palette::frame));
  EXPECT_EQ(QColor(shot.pixel(w / 2, h - 1 - f / 2)), QColor(skin::palette::frame));
  EXPECT_EQ(QColor(shot.pixel(w / 2, h / 2)), QColor(skin::palette::client));

  // Between the title and the buttons the caption shows its gradient halfway down.
  const QColor top(skin::palette::captionTop);
  const QColor bottom(skin::palette::captionBottom);
  // Halfway down a linear gradient each channel is the mean of its two ends: 100 and 201 would
  // give 150 in integer division.
  const QColor middle((top.red() + bottom.red()) / 2, (top.green() + bottom.green()) / 2,
                      (top.blue() + bottom.blue()) / 2);
  const QPoint onCaption(data->minimizeButton()->x() - 3, data->captionHeight() / 2);
  // The tolerance of 3 per channel absorbs rounding and the sampled row not lying exactly at the
  // gradient's midpoint.
  EXPECT_TRUE(colourNear(QColor(shot.pixel(onCaption)), middle, 3))
      << QColor(shot.pixel(onCaption)).name().toStdString();
}

}  // namespace
