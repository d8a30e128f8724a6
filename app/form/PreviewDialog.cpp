#include "app/form/PreviewDialog.h"

#include "base/Failure.h"
#include "base/Utf.h"

namespace form {

namespace {

std::u16string number(std::int32_t value) { return base::fromUtf8(std::to_string(value)); }

}  // namespace

std::u16string cellName(std::int32_t row, std::int32_t column) {
  return u"第 " + number(row) + u" 行第 " + number(column) + u" 列";
}

void PreviewDialog::opened(PreviewView& view) { look(view); }

void PreviewDialog::clickedAt(PreviewView& view, double x, double y) {
  if (!page_) return;
  const auto cell = batch::cellAt(*page_, x, y);
  if (!cell) return;
  form_.setText(ControlId::Edit2, number(cell->row));
  form_.setText(ControlId::Edit3, number(cell->column));
  look(view);
}

void PreviewDialog::look(PreviewView& view) {
  // The status line is the run's: it goes back to what it said once the look is done.
  const std::u16string status = form_.text(ControlId::Label7);
  try {
    const batch::PreviewOutcome outcome = batch::previewFirstCopy(host_, slowCallNotice_);
    form_.setText(ControlId::Label7, status);
    if (!outcome.preview) {
      view.showNote(outcome.wordLeftAsIs ? u"Word 没有响应，已保持原样：请到 Word 的窗口中处理它" : u"已停止预览");
      return;
    }
    page_ = outcome.preview;
    std::optional<batch::ListedCell> current;
    if (page_->filled) {
      for (const batch::PreviewCell& c : page_->cells) {
        if (c.cell.row == page_->filled->row && c.cell.column == page_->filled->column) current = c.cell;
      }
    }
    view.showPage(*page_, current);
    view.showNote(page_->filled ? cellName(page_->filled->row, page_->filled->column) : page_->problem);
  } catch (...) {
    form_.setText(ControlId::Label7, status);
    view.showNote(base::describeCurrentException());
  }
}

}  // namespace form
