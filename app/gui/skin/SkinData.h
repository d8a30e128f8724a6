#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QMouseEvent;
class QWidget;

namespace skin {

class CaptionBar;
class FrameWidget;

// The skin's colours; the caption, the frame and the style sheet all draw from these.
namespace palette {
inline constexpr QRgb captionTop = 0xFF11727D;  // deep teal
inline constexpr QRgb captionBottom = 0xFF0B5A64;
inline constexpr QRgb captionText = 0xFFFFFFFF;
inline constexpr QRgb outline = 0xFF0A4C55;     // outermost line around the window
inline constexpr QRgb frame = 0xFFC4D3DC;       // light grey-blue
inline constexpr QRgb frameInner = 0xFF9FB4C0;  // line between frame and client
inline constexpr QRgb client = 0xFFEEF3F6;
inline constexpr QRgb accent = 0xFF138591;  // focus, selection, scroll handle
inline constexpr QRgb accentHover = 0xFF1C9DAA;
inline constexpr QRgb accentPressed = 0xFF0B5F69;
inline constexpr QRgb editBorder = 0xFFA7B8C3;
inline constexpr QRgb buttonBorder = 0xFF8DA4B1;
inline constexpr QRgb buttonTop = 0xFFFFFFFF;  // push buttons: a soft top-to-bottom gradient
inline constexpr QRgb buttonBottom = 0xFFDCE7ED;
inline constexpr QRgb buttonHoverTop = 0xFFF4FBFC;
inline constexpr QRgb buttonHoverBottom = 0xFFCDE6EA;
inline constexpr QRgb buttonPressedTop = 0xFFB7D5DA;
inline constexpr QRgb buttonPressedBottom = 0xFFE3EFF1;
inline constexpr QRgb text = 0xFF1B2D35;
inline constexpr QRgb disabledText = 0xFF8F9DA6;
inline constexpr QRgb disabledFill = 0xFFF1F4F6;
inline constexpr QRgb track = 0xFFE2EAEF;
inline constexpr QRgb closeHover = 0xFFD0493F;
inline constexpr QRgb closePressed = 0xFFA3352D;
}  // namespace palette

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

  static QString styleSheet();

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
  void watchScrollBars();
  void updateSystemMenu();
  void popupSystemMenu(QPoint globalPos);
  void popupSystemMenuAtCaption();
  bool handleMouse(QWidget* source, QMouseEvent* event);
  void beginDrag(Qt::Edges edges, QPoint globalPos);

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
