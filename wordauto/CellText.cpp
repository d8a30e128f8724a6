#include "wordauto/CellText.h"

namespace word {

using automation::Variant;

std::u16string asCellHolds(std::u16string_view text) {
  std::u16string held;
  held.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    held += text[i] == u'\n' ? u'\r' : text[i];
  }
  return held;
}

std::u16string withoutCellMark(std::u16string text) {
  if (!text.empty() && text.back() == u'\a') text.pop_back();
  if (!text.empty() && text.back() == u'\r') text.pop_back();
  return text;
}

std::u16string readCellText(const Variant& document, std::int32_t table, std::int32_t row, std::int32_t column) {
  // Word reads Cell(row, column); the numbers go by reference, as the cell's write sends them.
  return withoutCellMark(document.get(u"tables")
                             .call(u"Item", {{Variant::byRef(table)}})
                             .call(u"Cell", {{Variant::byRef(row), Variant::byRef(column)}})
                             .get(u"Range")
                             .get(u"Text")
                             .asString());
}

}  // namespace word
