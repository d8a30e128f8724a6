#include "app/form/PlaceholderMapping.h"

#include <algorithm>

namespace form {

namespace {

// 0 for one that receives nothing yet.
int fieldOf(const batch::PlaceholderUse& use) {
  return use.column == batch::kNoColumn ? 0 : static_cast<int>(use.column) + 1;
}

}  // namespace

std::vector<PlaceholderMark> placeholderMarks(const batch::PagePreview& page) {
  std::vector<PlaceholderMark> marks;
  for (const auto& placed : page.placeholderBoxes) marks.push_back({.box = placed.box, .field = fieldOf(placed.use)});
  return marks;
}

void givePlaceholder(std::vector<batch::PlaceholderField>& mapped, const std::u16string& placeholder, int field) {
  const auto given = std::ranges::find(mapped, placeholder, &batch::PlaceholderField::placeholder);
  if (given != mapped.end()) {
    given->field = field;
  } else {
    mapped.push_back({.placeholder = placeholder, .field = field});
  }
}

std::vector<batch::PlaceholderField> placeholderFields(const batch::PagePreview* page,
                                                       const std::vector<batch::PlaceholderField>& mapped) {
  std::vector<batch::PlaceholderField> fields = mapped;
  if (!page) return fields;
  for (const auto& filled : page->placeholders) {
    if (std::ranges::find(fields, filled.use.text, &batch::PlaceholderField::placeholder) == fields.end()) {
      fields.push_back({.placeholder = filled.use.text, .field = fieldOf(filled.use)});
    }
  }
  return fields;
}

int highestPlaceholderField(const batch::PagePreview* page, const std::vector<batch::PlaceholderField>& mapped) {
  int highest = 0;
  for (const batch::PlaceholderField& given : placeholderFields(page, mapped)) highest = std::max(highest, given.field);
  return highest;
}

std::vector<std::u16string> placeholdersOf(int field, const batch::PagePreview* page,
                                           const std::vector<batch::PlaceholderField>& mapped) {
  std::vector<std::u16string> found;
  for (const batch::PlaceholderField& given : placeholderFields(page, mapped)) {
    if (given.field == field) found.push_back(given.placeholder);
  }
  return found;
}

}  // namespace form
