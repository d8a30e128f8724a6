#include "wordauto/CellPicture.h"

#include <algorithm>

#include "wordauto/InlinePicture.h"
#include "wordauto/TableWalk.h"
#include "wordauto/WordConstants.h"
#include "wordauto/automation/Variant.h"
#include "wordauto/qozWord.h"

namespace word {

using automation::Variant;

PageBox cellRoom(const TqozWord& word, std::int32_t table, std::int32_t row, std::int32_t column,
                 const PageBox& box) {
  const Variant cell = tableCell(word.document(), table, row, column);
  const std::int32_t left = cell.get(u"LeftPadding").asInt32(), right = cell.get(u"RightPadding").asInt32();
  const std::int32_t top = cell.get(u"TopPadding").asInt32(), bottom = cell.get(u"BottomPadding").asInt32();
  // A picture in the text stands on its line's base: the descent of the cell's font stays below.
  const std::int32_t size = cell.get(u"Range").get(u"Font").get(u"Size").asInt32();
  const std::int32_t descent = (size * 3 + 9) / 10;
  return {.left = box.left + left,
          .top = box.top + top,
          .width = std::max(0, box.width - left - right),
          .height = std::max(0, box.height - top - bottom - descent)};
}

WrittenCell putPicture(TqozWord& word, std::int32_t table, std::int32_t row, std::int32_t column,
                       const std::u16string& file, PictureSize size) {
  const Variant cell = tableCell(word.document(), table, row, column);
  const Variant range = cell.get(u"Range");
  addPicture(range, file, size);
  // A line spacing of fixed height would cut the picture off, and spacing around it push the
  // row on.
  const Variant format = range.get(u"ParagraphFormat");
  format.put(u"Alignment", Variant(wdAlignParagraphCenter));
  format.put(u"LineSpacingRule", Variant(wdLineSpaceSingle));
  format.put(u"SpaceBefore", Variant(0));
  format.put(u"SpaceAfter", Variant(0));
  cell.put(u"VerticalAlignment", Variant(wdCellAlignVerticalCenter));
  return WrittenCell(cell);
}

}  // namespace word
