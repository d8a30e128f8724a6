#include "app/gui/skin/SkinWidgets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "app/form/SkinGeometry.h"
#include "app/gui/skin/SkinData.h"

namespace skin {

namespace {

using form::skin::iconSize;
constexpr QSize buttonSize(form::skin::buttonWidth, form::skin::buttonHeight);

QString qt(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }
QRect qtRect(const form::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

void paintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, glyph == Glyph::Close);
  painter.setBrush(Qt::NoBrush);
  // Snap to the pixel grid so the straight glyphs stay sharp at 1 px.
  const QPointF origin(std::floor(box.left()) + 0.5, std::floor(box.top()) + 0.5);
  const qreal w = std::floor(box.width()) - 1;
  const qreal h = std::floor(box.height()) - 1;
  switch (glyph) {
    case Glyph::Minimize: {
      painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
      const qreal y = origin.y() + std::floor(h * 0.6);
      painter.drawLine(QPointF(origin.x(), y), QPointF(origin.x() + w + 1, y));
      painter.drawLine(QPointF(origin.x(), y + 1), QPointF(origin.x() + w + 1, y + 1));
      break;
    }
    case Glyph::Restore: {
      painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      const qreal step = std::floor(w / 4);
      const QRectF front(origin.x(), origin.y() + step, w - step, h - step);
      painter.drawRect(front);
      QPainterPath back;
      back.moveTo(origin.x() + step, origin.y() + step);
      back.lineTo(origin.x() + step, origin.y());
      back.lineTo(origin.x() + w, origin.y());
      back.lineTo(origin.x() + w, origin.y() + h - step);
      back.lineTo(front.right(), origin.y() + h - step);
      painter.drawPath(back);
      break;
    }
    case Glyph::Close: {
      painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
      const QRectF r(box.left() + 0.5, box.top() + 0.5, box.width() - 1, box.height() - 1);
      painter.drawLine(r.topLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomLeft());
      break;
    }
  }
  painter.restore();
}

QIcon glyphIcon(Glyph glyph) {
  const auto draw = [glyph](QRgb colour) {
    QPixmap pixmap(iconSize, iconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(painter, QRectF(3, 3, 10, 10), glyph, QColor(colour));
    return pixmap;
  };
  QIcon icon(draw(palette::text));
  // A highlighted menu item is teal, so its glyph turns white like its text.
  icon.addPixmap(draw(palette::captionText), QIcon::Active);
  icon.addPixmap(draw(palette::disabledText), QIcon::Disabled);
  return icon;
}

CaptionButton::CaptionButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), glyph_(glyph) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  setAttribute(Qt::WA_Hover);
}

QSize CaptionButton::sizeHint() const { return buttonSize; }

void CaptionButton::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool isClose = glyph_ == Glyph::Close;
  QColor fill(Qt::transparent);
  if (isDown())
    fill = isClose ? QColor(palette::closePressed) : QColor::fromRgba(palette::buttonPressedWash);
  else if (underMouse())
    fill = isClose ? QColor(palette::closeHover) : QColor::fromRgba(palette::buttonHoverWash);
  if (fill.alpha() > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), form::skin::buttonRadius, form::skin::buttonRadius);
  }
  QRectF box(0, 0, form::skin::glyphSize, form::skin::glyphSize);
  box.moveCenter(QRectF(rect()).center());
  paintGlyph(painter, box.toAlignedRect(), glyph_, QColor(palette::captionText));
}

CaptionBar::CaptionBar(int frameWidth, QWidget* parent)
    : QWidget(parent),
      frameWidth_(frameWidth),
      minimize_(new CaptionButton(Glyph::Minimize, this)),
      close_(new CaptionButton(Glyph::Close, this)) {
  setObjectName(QStringLiteral("skinCaption"));
  setMouseTracking(true);
  minimize_->setObjectName(QStringLiteral("skinMinimize"));
  minimize_->setToolTip(qt(form::skin::minimizeText));
  minimize_->setAccessibleName(qt(form::skin::minimizeText));
  close_->setObjectName(QStringLiteral("skinClose"));
  close_->setToolTip(qt(form::skin::closeText));
  close_->setAccessibleName(qt(form::skin::closeText));
}

// Qt scales the design's pixels itself: the shared layout at the design DPI.
QRect CaptionBar::iconRect() const { return qtRect(form::skin::captionLayout(width(), form::kDesignDpi).icon); }

QRect CaptionBar::titleRect() const {
  return qtRect(form::skin::captionLayout(width(), form::kDesignDpi, !icon_.isNull()).title);
}

void CaptionBar::setTitle(const QString& title) {
  title_ = title;
  update();
}

void CaptionBar::setIcon(const QIcon& icon) {
  icon_ = icon;
  update();
}

void CaptionBar::setWindowFont(const QFont& windowFont) {
  titleFont_ = windowFont;
  titleFont_.setBold(true);
  if (windowFont.pointSizeF() > 0)
    titleFont_.setPointSizeF(windowFont.pointSizeF() + form::skin::titleFontGrowth);
  else if (windowFont.pixelSize() > 0)
    titleFont_.setPixelSize(windowFont.pixelSize() + form::skin::titleFontGrowth);
  update();
}

void CaptionBar::arrange() {
  const form::skin::CaptionLayout parts = form::skin::captionLayout(width(), form::kDesignDpi);
  close_->setGeometry(qtRect(parts.close));
  minimize_->setGeometry(qtRect(parts.minimize));
  update();
}

void CaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0, QColor(palette::captionTop));
  fill.setColorAt(1, QColor(palette::captionBottom));
  painter.fillRect(r, fill);
  // A faint highlight under the outline gives the bar a little depth.
  painter.setPen(QColor::fromRgba(palette::captionHighlight));
  painter.drawLine(1, 1, r.right() - 1, 1);
  painter.setPen(QColor(palette::outline));
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.drawLine(r.topRight(), r.bottomRight());

  if (!icon_.isNull()) icon_.paint(&painter, iconRect(), Qt::AlignCenter);

  const QRect text = titleRect();
  if (text.width() <= 0 || title_.isEmpty()) return;
  painter.setFont(titleFont_);
  const QString shown = QFontMetrics(titleFont_).elidedText(title_, Qt::ElideRight, text.width());
  painter.setPen(QColor::fromRgba(palette::titleShadow));
  painter.drawText(text.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, shown);
  painter.setPen(QColor(palette::captionText));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

FrameWidget::FrameWidget(int frameWidth, int captionHeight, QWidget* parent)
    : QWidget(parent), frameWidth_(frameWidth), captionHeight_(captionHeight) {
  setObjectName(QStringLiteral("skinFrame"));
  setMouseTracking(true);
}

void FrameWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  const int f = frameWidth_;
  painter.fillRect(r, QColor(palette::frame));
  painter.setPen(QColor(palette::frameInner));
  const int left = f - 1;
  const int right = r.width() - f;
  const int bottom = r.height() - f;
  painter.drawLine(left, captionHeight_, left, bottom);
  painter.drawLine(right, captionHeight_, right, bottom);
  painter.drawLine(left, bottom, right, bottom);
  painter.setPen(QColor(palette::outline));
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("skinClient"));
  // Set, not inherited: the frame's resize cursors must stop at the client's edge.
  setCursor(Qt::ArrowCursor);
  // The skin's colour under both roles, so a background role the window picks still matches.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(palette::client));
  colours.setColor(QPalette::Button, QColor(palette::client));
  setPalette(colours);
  setAutoFillBackground(true);
}

}  // namespace skin
