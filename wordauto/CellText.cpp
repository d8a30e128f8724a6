#include "wordauto/CellText.h"

#include "wordauto/automation/Variant.h"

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

WrittenCell::WrittenCell(const Variant& cell) : cell_(cell.isObject() ? cell.asObject() : nullptr) {}

std::u16string WrittenCell::text() const {
  if (!cell_) return {};
  return withoutCellMark(Variant(cell_).get(u"Range").get(u"Text").asString());
}

HeldPictures WrittenCell::pictures() const {
  if (!cell_) return {};
  const Variant shapes = Variant(cell_).get(u"Range").get(u"InlineShapes");
  HeldPictures held{.count = shapes.get(u"Count").asInt32()};
  if (held.count > 0) {
    const Variant first = shapes.call(u"Item", {{Variant(1)}});
    held.first = {.width = first.get(u"Width").asInt32(), .height = first.get(u"Height").asInt32()};
  }
  return held;
}

}  // namespace word
