#pragma once
// The placeholders the preview gave a field by hand, kept while the window is open, and what the
// dialog shows of every placeholder: its outline on the page with its field's number, and the
// placeholders a field of the choice goes to.

#include <string>
#include <vector>

#include "batch/PagePreview.h"
#include "batch/PlaceholderFill.h"

namespace form {

// A placeholder's occurrence on the page, with the number of the field it receives (from 1).
struct PlaceholderMark {
  batch::PageBox box;
  int field = 1;  // 0 for one that names no column the list has: it receives nothing yet
  bool operator==(const PlaceholderMark&) const = default;
};

// Every occurrence on the page, in the order the page lists them.
std::vector<PlaceholderMark> placeholderMarks(const batch::PagePreview& page);

// The placeholder takes field from now on, whatever it names.
void givePlaceholder(std::vector<batch::PlaceholderField>& mapped, const std::u16string& placeholder, int field);

// Each placeholder once with the field it receives: as given by hand, else as the page's look
// found it (by its name); those given by hand first. Without a page, those given by hand.
std::vector<batch::PlaceholderField> placeholderFields(const batch::PagePreview* page,
                                                       const std::vector<batch::PlaceholderField>& mapped);

// The highest field a placeholder receives; 0 for none.
int highestPlaceholderField(const batch::PagePreview* page, const std::vector<batch::PlaceholderField>& mapped);

// The placeholders that receive field.
std::vector<std::u16string> placeholdersOf(int field, const batch::PagePreview* page,
                                           const std::vector<batch::PlaceholderField>& mapped);

}  // namespace form
