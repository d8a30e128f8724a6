#include "app/gui/PreviewWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(300, 400);
  setCursor(Qt::PointingHandCursor);
}

void PageView::showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                        const std::vector<form::PlaceholderMark>& placeholders) {
  page_ = page;
  marks_ = marks;
  placeholders_ = placeholders;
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
  const auto markOf = [&](const batch::PreviewCell& c) -> const form::CellMark* {
    for (const form::CellMark& m : marks_) {
      if (m.row == c.cell.row && m.column == c.cell.column) return &m;
    }
    return nullptr;
  };
  for (const batch::PreviewCell& c : page_->cells) {
    if (!markOf(c)) painter.drawRect(*widgetRectOf(c.box));
  }
  // The filled cells last, so that their frames lie over their neighbours'; numbered once more
  // than one field is filled.
  const bool numbered = marks_.size() > 1;
  for (const batch::PreviewCell& c : page_->cells) {
    const form::CellMark* mark = markOf(c);
    if (!mark) continue;
    const QRectF box = *widgetRectOf(c.box);
    const bool first = mark->field == 1;
    painter.fillRect(box, first ? QColor(255, 200, 0, 90) : QColor(0, 200, 120, 70));
    painter.save();
    painter.setPen(QPen(first ? QColor(220, 60, 0) : QColor(0, 140, 80), 2));
    painter.drawRect(box);
    if (numbered) {
      const QString label = QString::number(mark->field);
      const QFontMetrics metrics(font());
      // In the top right corner, where a cell's text seldom reaches.
      const qreal badgeWidth = metrics.horizontalAdvance(label) + 6;
      const QRectF badge(box.right() - badgeWidth, box.top(), badgeWidth, metrics.height() + 2);
      painter.fillRect(badge, first ? QColor(220, 60, 0) : QColor(0, 140, 80));
      painter.setPen(Qt::white);
      painter.drawText(badge, Qt::AlignCenter, label);
    }
    painter.restore();
  }
  // The placeholders over the cells, as they may stand in one: a dashed outline just outside the
  // text, which stays readable, and the field's number over its right end.
  const QColor placeholderColour(150, 0, 200);
  const QFontMetrics metrics(font());
  painter.setPen(QPen(placeholderColour, 1, Qt::DashLine));
  for (const form::PlaceholderMark& mark : placeholders_) {
    const QRectF box = widgetRectOf(mark.box)->adjusted(-2, -2, 2, 2);
    painter.drawRect(box);
    const QString label = mark.field > 0 ? QString::number(mark.field) : QStringLiteral("?");
    const qreal badgeWidth = metrics.horizontalAdvance(label) + 6, badgeHeight = metrics.height() + 2;
    QRectF badge(box.right() - badgeWidth, box.top() - badgeHeight, badgeWidth, badgeHeight);
    if (badge.top() < drawn.top()) badge.moveTop(box.bottom());  // no room above: under it
    painter.fillRect(badge, placeholderColour);
    painter.save();
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, label);
    painter.restore();
  }
}

void PageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool nextField = event->modifiers().testFlag(Qt::ControlModifier);
  if (const auto point = pagePointAt(event->position())) emit clickedAt(point->x(), point->y(), nextField);
}

PreviewWindow::PreviewWindow(form::PreviewDialog& dialog, QWidget* parent)
    : QDialog(parent),
      dialog_(dialog),
      page_(new PageView(this)),
      fieldChoice_(new QComboBox(this)),
      clearFurther_(new QPushButton(QString::fromStdU16String(std::u16string(form::kClearFurtherCaption)), this)),
      note_(new QLabel(this)),
      headerRow_(new QCheckBox(QString::fromStdU16String(std::u16string(form::kHeaderRowCaption)), this)) {
  setWindowTitle(QString::fromStdU16String(std::u16string(form::kPreviewCaption)));
  setObjectName(QStringLiteral("PreviewWindow"));
  fieldChoice_->setObjectName(QStringLiteral("FieldChoice"));
  clearFurther_->setObjectName(QStringLiteral("ClearFurther"));
  clearFurther_->setAutoDefault(false);
  clearFurther_->setEnabled(false);
  headerRow_->setObjectName(QStringLiteral("HeaderRow"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_, 1);
  auto* fields = new QHBoxLayout;
  fields->addWidget(new QLabel(QString::fromStdU16String(std::u16string(form::kFieldChoiceCaption)), this));
  fields->addWidget(fieldChoice_);
  fields->addWidget(clearFurther_);
  fields->addStretch(1);
  fields->addWidget(headerRow_);  // in the room the row leaves at its right
  layout->addLayout(fields);
  layout->addWidget(note_);
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);  // a name is never markup
  fieldChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  note_->setText(QStringLiteral("正在打开模板……"));
  // A page's proportions, as tall as the screen allows.
  const QSize screenRoom = (parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
                               ->availableGeometry()
                               .size() *
                           0.95;
  resize(QSize(560, 800).boundedTo(screenRoom));
  connect(page_, &PageView::clickedAt, this,
          [this](double x, double y, bool nextField) { dialog_.clickedAt(*this, x, y, nextField); });
  connect(fieldChoice_, &QComboBox::activated, this, [this](int item) { dialog_.fieldChosen(*this, item); });
  connect(clearFurther_, &QPushButton::clicked, this, [this] { dialog_.clearFurtherClicked(*this); });
  connect(headerRow_, &QCheckBox::clicked, this, [this](bool checked) { dialog_.headerRowChosen(*this, checked); });
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (opened_) return;
  opened_ = true;
  // Once the dialog has painted: the first look takes a moment.
  QTimer::singleShot(0, this, [this] { dialog_.opened(*this); });
}

void PreviewWindow::showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                             const std::vector<form::PlaceholderMark>& placeholders) {
  page_->showPage(page, marks, placeholders);
}

void PreviewWindow::showHeaderRow(bool checked) { headerRow_->setChecked(checked); }

void PreviewWindow::showNote(const std::u16string& text) { note_->setText(QString::fromStdU16String(text)); }

void PreviewWindow::showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) {
  // Filled again only when the items change: a pick is told from inside the box's own handling
  // of it, which should not find its list emptied.
  QStringList texts;
  for (const std::u16string& item : items) texts << QString::fromStdU16String(item);
  QStringList now;
  for (int i = 0; i < fieldChoice_->count(); ++i) now << fieldChoice_->itemText(i);
  if (texts != now) {
    fieldChoice_->clear();
    fieldChoice_->addItems(texts);
  }
  fieldChoice_->setCurrentIndex(chosen);
  clearFurther_->setEnabled(furtherMapped);
}
