#pragma once

// The skin's own widgets; only SkinData puts them together.

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

class QPainter;

namespace skin {

enum class Glyph { Minimize, Restore, Close };

void paintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QColor& colour);
QIcon glyphIcon(Glyph glyph);

class CaptionButton : public QAbstractButton {
  Q_OBJECT
 public:
  CaptionButton(Glyph glyph, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Glyph glyph_;
};

// Paints the window's icon and title itself, so a style sheet set later cannot recolour them.
class CaptionBar : public QWidget {
  Q_OBJECT
 public:
  CaptionBar(int frameWidth, QWidget* parent);

  CaptionButton* minimizeButton() const { return minimize_; }
  CaptionButton* closeButton() const { return close_; }

  QString title() const { return title_; }
  QIcon icon() const { return icon_; }
  QFont titleFont() const { return titleFont_; }
  QRect iconRect() const;
  QRect titleRect() const;

  void setTitle(const QString& title);
  void setIcon(const QIcon& icon);
  void setWindowFont(const QFont& windowFont);
  void arrange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int frameWidth_;
  QString title_;
  QIcon icon_;
  QFont titleFont_;
  CaptionButton* minimize_;
  CaptionButton* close_;
};

// Fills the whole window: paints the frame and holds the caption bar and the client area.
class FrameWidget : public QWidget {
  Q_OBJECT
 public:
  FrameWidget(int frameWidth, int captionHeight, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int frameWidth_;
  int captionHeight_;
};

class ClientArea : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(QWidget* parent);
};

}  // namespace skin
