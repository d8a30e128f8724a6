#include "app/form/PreviewDialog.h"

#include <algorithm>

#include "app/form/FieldMapping.h"
#include "base/Failure.h"
#include "base/ScopeExit.h"
#include "base/Utf.h"

namespace form {

namespace {

std::u16string number(std::int64_t value) { return base::fromUtf8(std::to_string(value)); }

std::u16string fieldName(int field) { return u"第 " + number(field) + u" 列"; }

// "第 2 列 → 第 3 行第 2 列：一等奖"
std::u16string fieldLine(int field, const batch::CellText& cell) {
  const std::u16string held = !cell.picture.empty() ? u"照片 " + cell.text : cell.text.empty() ? u"（空）" : cell.text;
  return fieldName(field) + u" → " + cellName(cell.row, cell.column) + u"：" + held;
}

}  // namespace

std::u16string cellName(std::int32_t row, std::int32_t column) {
  return u"第 " + number(row) + u" 行第 " + number(column) + u" 列";
}

void PreviewDialog::opened(PreviewView& view) {
  view.showHeaderRow(headerRow_);
  showChoice(view);
  look(view);
}

void PreviewDialog::clickedAt(PreviewView& view, double x, double y, bool nextField) {
  if (!page_ || looking_) return;
  // A placeholder may stand in a cell: the smaller target is the one meant.
  if (const auto placeholder = batch::placeholderAt(*page_, x, y)) {
    clickedPlaceholder(view, *placeholder, nextField);
  } else if (const auto cell = batch::cellAt(*page_, x, y)) {
    clickedCell(view, *cell, nextField);
  }
}

void PreviewDialog::clickedPlaceholder(PreviewView& view, const std::u16string& placeholder, bool nextField) {
  // Any field may go to a placeholder, and one field to several: the run fills them by column.
  givePlaceholder(placeholderFields_, placeholder, nextField ? fieldCount() : chosen_ + 1);
  showFurtherFields(form_, further_, placeholderFields_);
  showChoice(view);
  look(view);
}

void PreviewDialog::clickedCell(PreviewView& view, const batch::ListedCell& cell, bool nextField) {
  const int next = static_cast<int>(further_.size()) + 2;
  const int field = nextField ? next : chosen_ + 1;
  if (field > next) {
    // The run fills the further cells by place: each field's cell after the one before it.
    view.showNote(fieldName(next) + u"还没有单元格：请先为" + fieldName(next) + u"选一个单元格\n" + noteOf(*page_));
    return;
  }
  const int holder = fieldHolding(cell.row, cell.column);
  if (holder != 0 && holder != field) {
    // Two fields in one cell would print only the one written last.
    view.showNote(cellName(cell.row, cell.column) + u"已经填入" + fieldName(holder) + u"：请另选一个单元格\n" +
                  noteOf(*page_));
    return;
  }
  if (holder == field) {
    // the same cell again: only a look, as at the start
  } else if (field == 1) {
    form_.setText(ControlId::Edit2, number(cell.row));
    form_.setText(ControlId::Edit3, number(cell.column));
  } else {
    const batch::FieldCell picked{.row = cell.row, .column = cell.column};
    const auto index = static_cast<std::size_t>(field - 2);
    if (index == further_.size()) {
      further_.push_back(picked);
    } else {
      further_[index] = picked;
    }
    showFurtherFields(form_, further_, placeholderFields_);
    showChoice(view);
  }
  look(view);
}

void PreviewDialog::fieldChosen(PreviewView& view, int item) {
  chosen_ = item;
  showChoice(view);
}

void PreviewDialog::clearFurtherClicked(PreviewView& view) {
  if ((further_.empty() && placeholderFields_.empty()) || looking_) return;
  further_.clear();
  placeholderFields_.clear();
  chosen_ = 0;
  showFurtherFields(form_, further_, placeholderFields_);
  showChoice(view);
  look(view);
}

void PreviewDialog::headerRowChosen(PreviewView& view, bool checked) {
  const bool change = !looking_ && checked != headerRow_;
  if (change) headerRow_ = checked;
  // The box shows what holds, also when a look under way kept it from changing.
  view.showHeaderRow(headerRow_);
  if (!change) return;
  // The first line's fields are another line's now.
  showChoice(view);
  look(view);
}

int PreviewDialog::fieldCount() const {
  const int cells = static_cast<int>(further_.size()) + 2;
  return std::max(cells, highestPlaceholderField(page_ ? &*page_ : nullptr, placeholderFields_) + 1);
}

std::vector<std::u16string> PreviewDialog::choiceItems() {
  const std::vector<std::u16string> values = batch::firstCopyFields(host_, true, headerRow_);
  std::vector<std::u16string> items;
  const int count = fieldCount();
  for (int field = 1; field <= count; ++field) {
    const auto at = static_cast<std::size_t>(field - 1);
    items.push_back(fieldItem(field, at < values.size() ? values[at] : std::u16string(),
                              placeholdersOf(field, page_ ? &*page_ : nullptr, placeholderFields_)));
  }
  return items;
}

void PreviewDialog::showChoice(PreviewView& view) {
  // A field may have a cell only once the one before it has: the run fills them by place. So
  // the choice ends with the first field after the last that has a cell or a placeholder.
  shownItems_ = choiceItems();
  const int count = static_cast<int>(shownItems_.size());
  if (chosen_ >= count) chosen_ = count - 1;
  view.showFieldChoice(shownItems_, chosen_, !further_.empty() || !placeholderFields_.empty());
}

int PreviewDialog::fieldHolding(std::int32_t row, std::int32_t column) const {
  if (page_ && page_->filled && page_->filled->row == row && page_->filled->column == column) return 1;
  for (std::size_t i = 0; i < further_.size(); ++i) {
    if (further_[i].row == row && further_[i].column == column) return static_cast<int>(i) + 2;
  }
  return 0;
}

std::u16string PreviewDialog::noteOf(const batch::PagePreview& page) const {
  if (!page.filled && page.placeholders.empty()) return page.problem;
  std::vector<std::u16string> lines;
  if (!page.filled) {
    // The name goes to its placeholders alone.
  } else if (further_.empty()) {
    lines.push_back(cellName(page.filled->row, page.filled->column));
  } else {
    lines.push_back(fieldLine(1, *page.filled));
    for (std::size_t i = 0; i < page.further.size(); ++i) {
      lines.push_back(fieldLine(static_cast<int>(i) + 2, page.further[i]));
    }
  }
  for (const auto& filled : page.placeholders) lines.push_back(batch::placeholderFilledText(filled.use, filled.value));
  if (!page.problem.empty()) lines.push_back(page.problem);
  // What the run would stop at: a cell or a placeholder that does not hold what was written.
  for (const batch::Misfill& misfill : page.misfills) lines.push_back(batch::misfillText(misfill, page.application));
  for (const batch::PlaceholderMisfill& misfill : page.placeholderMisfills) {
    lines.push_back(batch::misfillText(misfill, page.application));
  }
  std::u16string note;
  for (const std::u16string& line : lines) note += (note.empty() ? u"" : u"\n") + line;
  return note;
}

void PreviewDialog::look(PreviewView& view) {
  // The status line is the run's: it goes back to what it said once the look is done.
  const std::u16string status = form_.text(ControlId::Label7);
  looking_ = true;
  const auto done = base::scopeExit([this] { looking_ = false; });
  try {
    const batch::PreviewOutcome outcome =
        batch::previewFirstCopy(host_, slowCallNotice_, further_, headerRow_, placeholderFields_, photoFolder_);
    form_.setText(ControlId::Label7, status);
    if (!outcome.preview) {
      view.showNote(outcome.wordLeftAsIs ? u"Word 没有响应，已保持原样：请到 Word 的窗口中处理它" : u"已停止预览");
      return;
    }
    page_ = outcome.preview;
    std::vector<CellMark> marks;
    const auto mark = [&](const batch::CellText& filled, int field) {
      for (const batch::PreviewCell& c : page_->cells) {
        if (c.cell.row == filled.row && c.cell.column == filled.column) {
          marks.push_back({.row = filled.row, .column = filled.column, .field = field});
          return;
        }
      }
    };
    if (page_->filled) mark(*page_->filled, 1);
    for (std::size_t i = 0; i < page_->further.size(); ++i) mark(page_->further[i], static_cast<int>(i) + 2);
    view.showPage(*page_, marks, placeholderMarks(*page_));
    view.showNote(noteOf(*page_));
    // The template's placeholders may take fields the choice does not offer yet.
    if (choiceItems() != shownItems_) showChoice(view);
  } catch (...) {
    form_.setText(ControlId::Label7, status);
    view.showNote(base::describeCurrentException());
  }
}

}  // namespace form
