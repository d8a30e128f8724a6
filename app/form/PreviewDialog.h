#pragma once
// The dialog "预览第一份": the first copy's page as Word draws it, the first table's cells over it
// and the one the boxes name highlighted. A click on a cell puts its row and column into the
// boxes and looks again. Nothing is printed and the template is never written.

#include <chrono>
#include <optional>
#include <string>

#include "app/form/FormView.h"
#include "batch/PagePreview.h"
#include "batch/RunHost.h"

namespace form {

inline constexpr std::u16string_view kPreviewCaption = u"预览第一份";

// What the dialog's toolkit part shows.
class PreviewView {
 public:
  virtual ~PreviewView() = default;
  // The page with its cells; current is the cell the boxes name, when it is one of them.
  virtual void showPage(const batch::PagePreview& page, const std::optional<batch::ListedCell>& current) = 0;
  // The line under the page: the cell picked, or what went wrong.
  virtual void showNote(const std::u16string& text) = 0;
};

class PreviewDialog {
 public:
  // host: the window's boxes and list, read as the run reads them; form: where a pick goes.
  PreviewDialog(batch::RunHost& host, FormView& form, std::chrono::milliseconds slowCallNotice)
      : host_(host), form_(form), slowCallNotice_(slowCallNotice) {}

  // The dialog is shown: the first look.
  void opened(PreviewView& view);
  // A click at (x, y) in points from the page's top left corner. Outside the table: nothing.
  void clickedAt(PreviewView& view, double x, double y);

 private:
  void look(PreviewView& view);

  batch::RunHost& host_;
  FormView& form_;
  std::chrono::milliseconds slowCallNotice_;
  std::optional<batch::PagePreview> page_;
};

// "第 2 行第 3 列"
std::u16string cellName(std::int32_t row, std::int32_t column);

}  // namespace form
