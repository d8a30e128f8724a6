#include "wordauto/FirstTable.h"

#include <algorithm>

#include "wordauto/CellText.h"
#include "wordauto/TableWalk.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace word {

using automation::Variant;

std::optional<std::vector<TableCell>> firstTableCells(const TqozWord& word) {
  const std::optional<Variant> found = firstTableCellList(word.document());
  if (!found) return std::nullopt;
  const Variant& cells = *found;
  const std::int32_t count = cells.get(u"Count").asInt32();
  std::vector<TableCell> listed;
  listed.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant cell = cells.call(u"Item", {{Variant(i)}});
    listed.push_back({.row = cell.get(u"RowIndex").asInt32(),
                      .column = cell.get(u"ColumnIndex").asInt32(),
                      .text = withoutCellMark(cell.get(u"Range").get(u"Text").asString())});
  }
  return listed;
}

std::optional<std::u16string> missingCell(const TqozWord& word, std::int32_t table, std::int32_t row,
                                          std::int32_t column) {
  try {
    tableCell(word.document(), table, row, column);
  } catch (const automation::AutomationError& missing) {
    if (missing.code() != automation::status::word::kNoSuchMember) throw;
    return missing.text();
  }
  return std::nullopt;
}

}  // namespace word
