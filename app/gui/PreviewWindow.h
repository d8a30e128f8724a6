#pragma once
// The preview's dialog in Qt: the page as Word drew it, scaled to fit, the first table's cells
// outlined over it and the filled ones marked with their fields' numbers, each placeholder in a
// dashed outline with its field's number; a click on the page is told to the dialog's logic in
// points on the page, with Ctrl held or not. Under the page, the choice of the field a click
// fills, the button that clears the further fields, the check box "第一行是列名", and the note.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <vector>

#include "app/form/PageFit.h"
#include "app/form/PreviewDialog.h"

class PageView : public QWidget {
  Q_OBJECT
 public:
  explicit PageView(QWidget* parent);
  void showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                const std::vector<form::PlaceholderMark>& placeholders);
  // Where a point of the page is drawn, and back; none before a page is shown.
  std::optional<QPointF> pagePointAt(const QPointF& widgetPoint) const;
  std::optional<QRectF> widgetRectOf(const batch::PageBox& box) const;
  // The page shown last, its cells' boxes included.
  const std::optional<batch::PagePreview>& shown() const { return page_; }

 signals:
  void clickedAt(double x, double y, bool nextField);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::optional<form::PageFit> fit() const;  // where the page is drawn

  std::optional<batch::PagePreview> page_;
  std::vector<form::CellMark> marks_;
  std::vector<form::PlaceholderMark> placeholders_;
  QImage picture_;
};

class PreviewWindow : public QDialog, private form::PreviewView {
  Q_OBJECT
 public:
  PreviewWindow(form::PreviewDialog& dialog, QWidget* parent);

  PageView* page() const { return page_; }
  QLabel* note() const { return note_; }
  QComboBox* fieldChoice() const { return fieldChoice_; }
  QPushButton* clearFurther() const { return clearFurther_; }
  QCheckBox* headerRow() const { return headerRow_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showPage(const batch::PagePreview& page, const std::vector<form::CellMark>& marks,
                const std::vector<form::PlaceholderMark>& placeholders) override;
  void showNote(const std::u16string& text) override;
  void showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) override;
  void showHeaderRow(bool checked) override;

  form::PreviewDialog& dialog_;
  PageView* page_;
  QComboBox* fieldChoice_;
  QPushButton* clearFurther_;
  QLabel* note_;
  QCheckBox* headerRow_;  // made after the others: last in the tab order
  bool opened_ = false;
};
