#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <functional>

#include "app/form/SkinLook.h"

class QAbstractButton;
class QAction;
class QMenu;
class QMouseEvent;
class QWidget;

namespace skin {

class CaptionBar;
class FrameWidget;

// The skin's colours, shared with the Win32 skin; the caption, the frame and the style sheet all
// draw from these.
namespace palette = form::skin::palette;

// Gives a top-level widget the program's own caption bar, frame, caption buttons and system menu.
// Controls go on client(); the window never scrolls, it clips or grows.
class SkinData : public QObject {
  Q_OBJECT
 public:
  enum class Area { Client, Caption, Border };

  SkinData(QWidget* window, QSize clientSize);
  ~SkinData() override;

  QWidget* client() const;
  QWidget* captionBar() const;
  QAbstractButton* minimizeButton() const;
  QAbstractButton* closeButton() const;
  QMenu* systemMenu() const;
  int frameWidth() const;
  int captionHeight() const;

  // The sheet the skin gives the window (SkinStyle.h).
  static QString styleSheet();

  // Hands a move (no edges) or resize by the mouse to the window manager; false when it does
  // not take it, and the skin drags the window itself. A seam for tests.
  std::function<bool(Qt::Edges)> windowManagerDrag;

  // Which edges a press at pos (window coordinates) resizes; none inside the frame.
  static Qt::Edges edgesAt(QPoint pos, QSize windowSize, int frame);
  // What a press at pos does: resize (Border), move (Caption) or nothing for the skin (Client).
  static Area areaAt(QPoint pos, QSize windowSize, int frame, int captionHeight);
  static Qt::CursorShape cursorFor(Qt::Edges edges);
  // The window's geometry after dragging edges by delta, kept within the size limits.
  static QRect resizedGeometry(QRect start, Qt::Edges edges, QPoint delta, QSize minimum, QSize maximum);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void updateSystemMenu();
  void popupSystemMenu(QPoint globalPos);
  void popupSystemMenuAtCaption();
  bool handleMouse(QWidget* source, QMouseEvent* event);
  void beginDrag(Qt::Edges edges, QPoint globalPos, bool handedOn);

  struct Drag {
    bool active = false;
    Qt::Edges edges;  // none: moving
    QPoint startGlobal;
    QRect startGeometry;
  };

  QWidget* window_;
  FrameWidget* frame_;
  CaptionBar* caption_;
  QWidget* client_;
  QMenu* menu_;
  QAction* restoreAction_;
  QAction* minimizeAction_;
  QAction* closeAction_;
  Drag drag_;
};

}  // namespace skin
