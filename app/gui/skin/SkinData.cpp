#include "app/gui/skin/SkinData.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "app/form/SkinGeometry.h"
#include "app/gui/skin/SkinStyle.h"
#include "app/gui/skin/SkinWidgets.h"

namespace skin {

namespace {

constexpr int frameWidthPx = form::skin::frameWidth;
constexpr int captionHeightPx = form::skin::captionHeight;
using form::skin::cornerGrip;
using form::skin::minimumClientWidth;

}  // namespace

SkinData::SkinData(QWidget* window, QSize clientSize)
    : QObject(window),
      window_(window),
      frame_(new FrameWidget(frameWidthPx, captionHeightPx, window)),
      caption_(new CaptionBar(frameWidthPx, frame_)),
      client_(new ClientArea(frame_)),
      menu_(new QMenu(window)) {
  windowManagerDrag = [this](Qt::Edges edges) {
    QWindow* handle = window_->windowHandle();
    return handle && (edges ? handle->startSystemResize(edges) : handle->startSystemMove());
  };
  const Qt::WindowFlags kept = window_->windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint);
  window_->setWindowFlags(kept | Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
  window_->setStyleSheet(styleSheet());

  menu_->setObjectName(QStringLiteral("skinSystemMenu"));
  restoreAction_ = menu_->addAction(glyphIcon(Glyph::Restore), QString::fromStdU16String(std::u16string(form::skin::restoreText)));
  minimizeAction_ = menu_->addAction(glyphIcon(Glyph::Minimize), QString::fromStdU16String(std::u16string(form::skin::minimizeText)));
  menu_->addSeparator();
  closeAction_ = menu_->addAction(glyphIcon(Glyph::Close), QString::fromStdU16String(std::u16string(form::skin::closeText)));
  connect(restoreAction_, &QAction::triggered, window_, &QWidget::showNormal);
  connect(minimizeAction_, &QAction::triggered, window_, &QWidget::showMinimized);
  connect(closeAction_, &QAction::triggered, window_, &QWidget::close);
  connect(menu_, &QMenu::aboutToShow, this, &SkinData::updateSystemMenu);

  connect(caption_->minimizeButton(), &QAbstractButton::clicked, window_, &QWidget::showMinimized);
  connect(caption_->closeButton(), &QAbstractButton::clicked, window_, &QWidget::close);

  auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window_);
  altSpace->setContext(Qt::WindowShortcut);
  connect(altSpace, &QShortcut::activated, this, &SkinData::popupSystemMenuAtCaption);

  caption_->setTitle(window_->windowTitle());
  caption_->setIcon(window_->windowIcon());
  caption_->setWindowFont(window_->font());
  menu_->setFont(window_->font());

  const int f = frameWidthPx;
  window_->setMinimumSize(minimumClientWidth + 2 * f, captionHeightPx + f);
  window_->resize(clientSize + QSize(2 * f, captionHeightPx + f));
  // A hidden window gets its resize event only when shown; lay out now so client() is right at once.
  relayout();
  updateSystemMenu();

  window_->installEventFilter(this);
  frame_->installEventFilter(this);
  caption_->installEventFilter(this);
}

SkinData::~SkinData() = default;

QWidget* SkinData::client() const { return client_; }
QWidget* SkinData::captionBar() const { return caption_; }
QAbstractButton* SkinData::minimizeButton() const { return caption_->minimizeButton(); }
QAbstractButton* SkinData::closeButton() const { return caption_->closeButton(); }
QMenu* SkinData::systemMenu() const { return menu_; }
int SkinData::frameWidth() const { return frameWidthPx; }
int SkinData::captionHeight() const { return captionHeightPx; }

QString SkinData::styleSheet() { return skin::styleSheet(); }

Qt::Edges SkinData::edgesAt(QPoint pos, QSize windowSize, int frame) {
  const form::skin::Edges found =
      form::skin::edgesAt({pos.x(), pos.y()}, {windowSize.width(), windowSize.height()}, frame, cornerGrip);
  Qt::Edges edges;
  if (found.left) edges |= Qt::LeftEdge;
  if (found.right) edges |= Qt::RightEdge;
  if (found.top) edges |= Qt::TopEdge;
  if (found.bottom) edges |= Qt::BottomEdge;
  return edges;
}

SkinData::Area SkinData::areaAt(QPoint pos, QSize windowSize, int frame, int captionHeight) {
  switch (form::skin::areaAt({pos.x(), pos.y()}, {windowSize.width(), windowSize.height()}, frame, cornerGrip,
                             captionHeight)) {
    case form::skin::Area::Border: return Area::Border;
    case form::skin::Area::Caption: return Area::Caption;
    case form::skin::Area::Client: break;
  }
  return Area::Client;
}

Qt::CursorShape SkinData::cursorFor(Qt::Edges edges) {
  const bool left = edges.testFlag(Qt::LeftEdge);
  const bool right = edges.testFlag(Qt::RightEdge);
  const bool top = edges.testFlag(Qt::TopEdge);
  const bool bottom = edges.testFlag(Qt::BottomEdge);
  if ((left && top) || (right && bottom)) return Qt::SizeFDiagCursor;
  if ((right && top) || (left && bottom)) return Qt::SizeBDiagCursor;
  if (left || right) return Qt::SizeHorCursor;
  if (top || bottom) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

QRect SkinData::resizedGeometry(QRect start, Qt::Edges edges, QPoint delta, QSize minimum, QSize maximum) {
  QRect r = start;
  const int minW = std::max(1, minimum.width());
  const int minH = std::max(1, minimum.height());
  const int maxW = std::max(minW, maximum.width());
  const int maxH = std::max(minH, maximum.height());
  // The edge opposite the one dragged stays put.
  if (edges.testFlag(Qt::LeftEdge))
    r.setLeft(std::clamp(start.left() + delta.x(), start.right() + 1 - maxW, start.right() + 1 - minW));
  else if (edges.testFlag(Qt::RightEdge))
    r.setRight(std::clamp(start.right() + delta.x(), start.left() + minW - 1, start.left() + maxW - 1));
  if (edges.testFlag(Qt::TopEdge))
    r.setTop(std::clamp(start.top() + delta.y(), start.bottom() + 1 - maxH, start.bottom() + 1 - minH));
  else if (edges.testFlag(Qt::BottomEdge))
    r.setBottom(std::clamp(start.bottom() + delta.y(), start.top() + minH - 1, start.top() + maxH - 1));
  return r;
}

bool SkinData::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::Resize: relayout(); break;
      case QEvent::WindowTitleChange: caption_->setTitle(window_->windowTitle()); break;
      case QEvent::WindowIconChange: caption_->setIcon(window_->windowIcon()); break;
      case QEvent::FontChange:
        caption_->setWindowFont(window_->font());
        menu_->setFont(window_->font());
        break;
      case QEvent::WindowStateChange: updateSystemMenu(); break;
      // The window's controls are made after the skin, so their scroll bars are found on showing.
      case QEvent::Show: markIdleScrollBars(window_); break;
      default: break;
    }
    return false;
  }
  if (watched == frame_ || watched == caption_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: return handleMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
      case QEvent::ContextMenu:
        // The right press already opened the system menu; the window's own menu must not follow.
        return watched == caption_;
      default: break;
    }
  }
  return false;
}

bool SkinData::handleMouse(QWidget* source, QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  const QPoint pos = source->mapTo(window_, local);
  const QPoint global = event->globalPosition().toPoint();
  const Area area = areaAt(pos, window_->size(), frameWidthPx, captionHeightPx);
  const bool onIcon = source == caption_ && !caption_->icon().isNull() && caption_->iconRect().contains(local);

  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (source == caption_ && event->button() == Qt::RightButton) {
        popupSystemMenu(global);
        return true;
      }
      if (event->button() != Qt::LeftButton || area == Area::Client) return false;
      if (onIcon)
        popupSystemMenuAtCaption();
      else
        beginDrag(area == Area::Border ? edgesAt(pos, window_->size(), frameWidthPx) : Qt::Edges(), global,
                  event->source() == Qt::MouseEventSynthesizedByApplication);
      return true;

    case QEvent::MouseMove:
      if (drag_.active) {
        const QPoint delta = global - drag_.startGlobal;
        if (drag_.edges)
          window_->setGeometry(
              resizedGeometry(drag_.startGeometry, drag_.edges, delta, window_->minimumSize(), window_->maximumSize()));
        else
          window_->move(drag_.startGeometry.topLeft() + delta);
        return true;
      }
      if (event->buttons() == Qt::NoButton) {
        const Qt::CursorShape shape = cursorFor(edgesAt(pos, window_->size(), frameWidthPx));
        if (source->cursor().shape() != shape) source->setCursor(shape);
      }
      return false;

    case QEvent::MouseButtonRelease:
      if (event->button() == Qt::LeftButton && drag_.active) {
        drag_ = {};
        return true;
      }
      return area != Area::Client;

    case QEvent::MouseButtonDblClick:
      // No maximise: a double click on the caption or the frame does nothing.
      return area != Area::Client;

    default: return false;
  }
}

void SkinData::beginDrag(Qt::Edges edges, QPoint globalPos, bool handedOn) {
  drag_ = {};
  // A press held while the office worked and handed on afterwards may have been let go long
  // ago: the window manager would take the button as held, and the window would follow the
  // mouse. The skin drags it instead, until the release handed on after the press.
  if (!handedOn && windowManagerDrag(edges)) return;
  drag_ = {true, edges, globalPos, window_->geometry()};
}

void SkinData::relayout() {
  const QSize size = window_->size();
  const int f = frameWidthPx;
  frame_->setGeometry(QRect(QPoint(0, 0), size));
  caption_->setGeometry(0, 0, size.width(), captionHeightPx);
  caption_->arrange();
  client_->setGeometry(f, captionHeightPx, std::max(0, size.width() - 2 * f),
                       std::max(0, size.height() - captionHeightPx - f));
}

void SkinData::updateSystemMenu() {
  const Qt::WindowStates state = window_->windowState();
  restoreAction_->setEnabled(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  minimizeAction_->setEnabled(!(state & Qt::WindowMinimized));
}

void SkinData::popupSystemMenu(QPoint globalPos) {
  updateSystemMenu();
  menu_->popup(globalPos);
}

void SkinData::popupSystemMenuAtCaption() {
  popupSystemMenu(caption_->mapToGlobal(QPoint(frameWidthPx, captionHeightPx)));
}

}  // namespace skin
