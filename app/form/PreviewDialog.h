#pragma once
// The dialog "预览第一份": the first copy's page as Word draws it, the first table's cells over it
// and the ones the copy fills marked. A click on a cell gives it to the field chosen: the first
// field's goes into the boxes, a further field's is kept while the window is open. Each change
// looks again. Nothing is printed and the template is never written.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/form/FormView.h"
#include "batch/CopySteps.h"
#include "batch/PagePreview.h"
#include "batch/RunHost.h"

namespace form {

inline constexpr std::u16string_view kPreviewCaption = u"预览第一份";
// Beside the choice of the field a click gives its cell to, and the button that takes the
// further fields' cells back.
inline constexpr std::u16string_view kFieldChoiceCaption = u"单击单元格填入：";
inline constexpr std::u16string_view kClearFurtherCaption = u"清除其他列";

// A cell on the page that the copy fills, with the number of its field (1: the boxes' cell).
struct CellMark {
  std::int32_t row = 0;
  std::int32_t column = 0;
  int field = 1;
  bool operator==(const CellMark&) const = default;
};

// What the dialog's toolkit part shows.
class PreviewView {
 public:
  virtual ~PreviewView() = default;
  // The page with its cells; marks are the filled cells among them, the boxes' cell first.
  virtual void showPage(const batch::PagePreview& page, const std::vector<CellMark>& marks) = 0;
  // The lines under the page (separated by '\n'): the cells filled, or what went wrong.
  virtual void showNote(const std::u16string& text) = 0;
  // The fields a click may give its cell to, in order from the first; chosen is the one it gives
  // it to now, from 0. Choosing one tells the logic; selecting it from here does not. The button
  // that clears the further fields is enabled when any has a cell.
  virtual void showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) = 0;
};

class PreviewDialog {
 public:
  // host: the window's boxes and list, read as the run reads them; form: where the first field's
  // pick goes; further: the further fields' cells, which a pick changes.
  PreviewDialog(batch::RunHost& host, FormView& form, std::vector<batch::FieldCell>& further,
                std::chrono::milliseconds slowCallNotice)
      : host_(host), form_(form), further_(further), slowCallNotice_(slowCallNotice) {}

  // The dialog is shown: the first look.
  void opened(PreviewView& view);
  // A click at (x, y) in points from the page's top left corner gives the cell there to the
  // field chosen; with nextField (a click with Ctrl) to the field after the last that has one.
  // Outside the table, or while a look is under way: nothing. A cell another field has is not
  // taken from it.
  void clickedAt(PreviewView& view, double x, double y, bool nextField = false);
  // The user chose the item-th field (from 0) for the clicks to come.
  void fieldChosen(PreviewView& view, int item);
  // The further fields give their cells back; the name's stays. Not while a look is under way.
  void clearFurtherClicked(PreviewView& view);

 private:
  void look(PreviewView& view);
  void showChoice(PreviewView& view);
  // The field that has the cell now: 1 for the boxes', 0 for none.
  int fieldHolding(std::int32_t row, std::int32_t column) const;
  std::u16string noteOf(const batch::PagePreview& page) const;

  batch::RunHost& host_;
  FormView& form_;
  std::vector<batch::FieldCell>& further_;
  std::chrono::milliseconds slowCallNotice_;
  std::optional<batch::PagePreview> page_;
  int chosen_ = 0;  // the field a click gives its cell to, from 0
  // A look lets the toolkit handle input meanwhile: a click then waits for none.
  bool looking_ = false;
};

// "第 2 行第 3 列"
std::u16string cellName(std::int32_t row, std::int32_t column);

}  // namespace form
