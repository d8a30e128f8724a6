#include "app/gui/PreviewWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(300, 400);
  setCursor(Qt::PointingHandCursor);
}

void PageView::showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current) {
  page_ = page;
  current_ = current;
  picture_ = QImage::fromData(page.picture.data(), static_cast<int>(page.picture.size()));
  update();
}

std::optional<form::PageFit> PageView::fit() const {
  if (!page_) return std::nullopt;
  return form::PageFit::of({0, 0, double(width()), double(height())}, page_->pageWidth, page_->pageHeight);
}

std::optional<QPointF> PageView::pagePointAt(const QPointF& widgetPoint) const {
  const auto drawn = fit();
  if (!drawn) return std::nullopt;
  const form::PointF point = drawn->onPage({widgetPoint.x(), widgetPoint.y()});
  return QPointF(point.x, point.y);
}

std::optional<QRectF> PageView::widgetRectOf(const batch::PageBox& box) const {
  const auto drawn = fit();
  if (!drawn) return std::nullopt;
  const form::RectF rect = drawn->drawn(box);
  return QRectF(rect.left, rect.top, rect.width, rect.height);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const auto fitted = fit();
  if (!fitted) return;
  const QRectF drawn(fitted->page().left, fitted->page().top, fitted->page().width, fitted->page().height);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(drawn, Qt::white);
  if (!picture_.isNull()) painter.drawImage(drawn, picture_);
  painter.setPen(QPen(QColor(0, 120, 215), 1));
  for (const batch::PreviewCell& c : page_->cells) {
    const QRectF box = *widgetRectOf(c.box);
    if (current_ && c.cell.row == current_->row && c.cell.column == current_->column) {
      painter.fillRect(box, QColor(255, 200, 0, 90));
      painter.save();
      painter.setPen(QPen(QColor(220, 60, 0), 2));
      painter.drawRect(box);
      painter.restore();
    } else {
      painter.drawRect(box);
    }
  }
}

void PageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const auto point = pagePointAt(event->position())) emit clickedAt(point->x(), point->y());
}

PreviewWindow::PreviewWindow(form::PreviewDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog), page_(new PageView(this)), note_(new QLabel(this)) {
  setWindowTitle(QString::fromStdU16String(std::u16string(form::kPreviewCaption)));
  setObjectName(QStringLiteral("PreviewWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_, 1);
  layout->addWidget(note_);
  note_->setWordWrap(true);
  note_->setText(QStringLiteral("正在打开模板……"));
  // A page's proportions, as tall as the screen allows.
  const QSize screenRoom = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
                               ->availableGeometry()
                               .size() *
                           0.95;
  resize(QSize(560, 800).boundedTo(screenRoom));
  connect(page_, &PageView::clickedAt, this, [this](double x, double y) { dialog_.clickedAt(*this, x, y); });
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (opened_) return;
  opened_ = true;
  // Once the dialog has painted: the first look takes a moment.
  QTimer::singleShot(0, this, [this] { dialog_.opened(*this); });
}

void PreviewWindow::showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current) {
  page_->showPage(page, current);
}

void PreviewWindow::showNote(const std::u16string& text) { note_->setText(QString::fromStdU16String(text)); }
