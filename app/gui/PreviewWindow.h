#pragma once
// The preview's dialog in Qt: the page as Word drew it, scaled to fit, the first table's cells
// outlined over it and the current one filled; a click on the page is told to the dialog's logic
// in points on the page. The note under the page says which cell, or what went wrong.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <optional>

#include "app/form/PageFit.h"
#include "app/form/PreviewDialog.h"

class PageView : public QWidget {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent);
  void showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current);
  // Where a point of the page is drawn, and back; none before a page is shown.
  std::optional<QPointF> pagePointAt(const QPointF& widgetPoint) const;
  std::optional<QRectF> widgetRectOf(const batch::PageBox& box) const;

 signals:
  void clickedAt(double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::optional<form::PageFit> fit() const;  // where the page is drawn

  std::optional<batch::PagePreview> page_;
  std::optional<batch::ListedCell> current_;
  QImage picture_;
};

class PreviewWindow : public QDialog, private form::PreviewView {
  Q_OBJECT
 public:
  PreviewWindow(form::PreviewDialog& dialog, QWidget* parent);

  PageView* page() const { return page_; }
  QLabel* note() const { return note_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current) override;
  void showNote(const std::u16string& text) override;

  form::PreviewDialog& dialog_;
  PageView* page_;
  QLabel* note_;
  bool opened_ = false;
};
