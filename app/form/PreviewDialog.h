#pragma once
// The dialog "预览第一份": the first copy's page as Word draws it, the first table's cells over it
// and the ones the copy fills marked, every placeholder outlined with the field it receives. A
// click on a cell or a placeholder gives it to the field chosen: the first field's cell goes into
// the boxes, a further field's cell and a placeholder's field are kept while the window is open,
// as is whether the list's first line names its columns. Each change looks again. Nothing is
// printed and the template is never written.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/form/FormView.h"
#include "app/form/PlaceholderMapping.h"
#include "batch/CopySteps.h"
#include "batch/PagePreview.h"
#include "batch/RunHost.h"

namespace form {

inline constexpr std::u16string_view kPreviewCaption = u"预览第一份";
// Beside the choice of the field a click gives its cell to, and the button that takes the
// further fields' cells back.
inline constexpr std::u16string_view kFieldChoiceCaption = u"单击单元格填入：";
inline constexpr std::u16string_view kClearFurtherCaption = u"清除其他列";
// The list's first line names its columns, as placeholders such as {{奖项}} may name them.
inline constexpr std::u16string_view kHeaderRowCaption = u"第一行是列名";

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
  // The page with its cells; marks are the filled cells among them, the boxes' cell first;
  // placeholders are the occurrences on the page, each with its field.
  virtual void showPage(const batch::PagePreview& page, const std::vector<CellMark>& marks,
                        const std::vector<PlaceholderMark>& placeholders) = 0;
  // The lines under the page (separated by '\n'): the cells filled, or what went wrong.
  virtual void showNote(const std::u16string& text) = 0;
  // The fields a click may give its cell to, in order from the first; chosen is the one it gives
  // it to now, from 0. Choosing one tells the logic; selecting it from here does not. The button
  // that clears the further fields is enabled when any has a cell or a placeholder by hand.
  virtual void showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) = 0;
  // Whether the check box "第一行是列名" is checked; setting it from here tells the logic nothing.
  virtual void showHeaderRow(bool checked) = 0;
};

class PreviewDialog {
 public:
  // The choices the window keeps from one opening to the next, which the dialog changes.
  struct Kept {
    std::vector<batch::FieldCell>& further;              // the further fields' cells
    std::vector<batch::PlaceholderField>& placeholders;  // the placeholders given a field by hand
    bool& headerRow;                                     // the list's first line names its columns
    std::filesystem::path photoFolder;                   // where the list's photo files are
  };

  // host: the window's boxes and list, read as the run reads them; form: where the first field's
  // pick goes.
  PreviewDialog(batch::RunHost& host, FormView& form, Kept kept, std::chrono::milliseconds slowCallNotice)
      : host_(host),
        form_(form),
        further_(kept.further),
        placeholderFields_(kept.placeholders),
        headerRow_(kept.headerRow),
        photoFolder_(std::move(kept.photoFolder)),
        slowCallNotice_(slowCallNotice) {}

  // The dialog is shown: the first look.
  void opened(PreviewView& view);
  // A click at (x, y) in points from the page's top left corner gives the placeholder there, or
  // else the cell there, to the field chosen; with nextField (a click with Ctrl) to the field
  // after the last that has one. Outside the table and the placeholders, or while a look is under
  // way: nothing. A cell another field has is not taken from it.
  void clickedAt(PreviewView& view, double x, double y, bool nextField = false);
  // The user chose the item-th field (from 0) for the clicks to come.
  void fieldChosen(PreviewView& view, int item);
  // The further fields give their cells back and the placeholders their fields given by hand;
  // the name's cell stays. Not while a look is under way.
  void clearFurtherClicked(PreviewView& view);
  // The user checked or cleared "第一行是列名"; the box is then shown as it holds, put back while a
  // look is under way.
  void headerRowChosen(PreviewView& view, bool checked);

 private:
  void look(PreviewView& view);
  void showChoice(PreviewView& view);
  std::vector<std::u16string> choiceItems();
  // How many fields the choice offers: up to the first after the last that has a cell or a placeholder.
  int fieldCount() const;
  void clickedCell(PreviewView& view, const batch::ListedCell& cell, bool nextField);
  void clickedPlaceholder(PreviewView& view, const std::u16string& placeholder, bool nextField);
  // The field that has the cell now: 1 for the boxes', 0 for none.
  int fieldHolding(std::int32_t row, std::int32_t column) const;
  std::u16string noteOf(const batch::PagePreview& page) const;

  batch::RunHost& host_;
  FormView& form_;
  std::vector<batch::FieldCell>& further_;
  std::vector<batch::PlaceholderField>& placeholderFields_;
  bool& headerRow_;
  std::filesystem::path photoFolder_;
  std::chrono::milliseconds slowCallNotice_;
  std::optional<batch::PagePreview> page_;
  int chosen_ = 0;  // the field a click gives its cell to, from 0
  std::vector<std::u16string> shownItems_;  // the choice's, as shown last
  // A look lets the toolkit handle input meanwhile: a click then waits for none.
  bool looking_ = false;
};

// "第 2 行第 3 列"
std::u16string cellName(std::int32_t row, std::int32_t column);

}  // namespace form
