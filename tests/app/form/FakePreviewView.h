#pragma once
// The preview's dialog without a toolkit: what the logic shows is logged, one line each.

#include <optional>
#include <string>
#include <vector>

#include "app/form/PreviewDialog.h"
#include "base/Utf.h"
#include "tests/support/Lines.h"

namespace fake {

// What the dialog was told, in order.
struct FakePreviewView : form::PreviewView {
  testsupport::Lines shown;
  std::optional<batch::PagePreview> page;
  bool showsChoice = false;     // the choice's lines are left out of shown unless asked for
  bool showsHeaderRow = false;  // and so are the check box's
  void showPage(const batch::PagePreview& p, const std::vector<form::CellMark>& marks,
                const std::vector<form::PlaceholderMark>& placeholders) override {
    page = p;
    std::string line = "page " + std::to_string(p.cells.size()) + " cells, current ";
    line += marks.empty() || marks.front().field != 1
                ? "none"
                : base::toUtf8(form::cellName(marks.front().row, marks.front().column));
    for (const form::CellMark& m : marks) {
      if (m.field != 1) line += ", field " + std::to_string(m.field) + " " + base::toUtf8(form::cellName(m.row, m.column));
    }
    for (const form::PlaceholderMark& m : placeholders) {
      line += ", placeholder at " + std::to_string(m.box.left) + "," + std::to_string(m.box.top) + " " +
              std::to_string(m.box.width) + "x" + std::to_string(m.box.height) + " field " + std::to_string(m.field);
    }
    shown.push_back(line);
  }
  void showNote(const std::u16string& text) override { shown.push_back("note " + base::toUtf8(text)); }
  void showFieldChoice(const std::vector<std::u16string>& items, int chosen, bool furtherMapped) override {
    if (!showsChoice) return;
    std::string line = "choice";
    for (std::size_t i = 0; i < items.size(); ++i) {
      line += (static_cast<int>(i) == chosen ? " [" : " ") + base::toUtf8(items[i]) + (static_cast<int>(i) == chosen ? "]" : "");
    }
    shown.push_back(line + (furtherMapped ? ", clear enabled" : ""));
  }
  void showHeaderRow(bool checked) override {
    if (showsHeaderRow) shown.push_back(checked ? "header row checked" : "header row cleared");
  }
};

}  // namespace fake
