#include "wordauto/CellText.h"

#include "wordauto/InlinePicture.h"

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

bool onlyOnePicture(std::u16string_view text, const HeldPictures& pictures) {
  return pictures.count == 1 && (text.empty() || text == u"/" || text == u"\x01");
}

HeldPictures WrittenCell::pictures() const {
  if (!cell_) return {};
  return picturesIn(Variant(cell_).get(u"Range"));
}

}  // namespace word
