#pragma once
// The template's first table as Word numbers its cells: the cell list of batchprint-cli --cells,
// and what a preview of the page shows and picks from. Word lists a table's real cells with the
// row and column that Cell(row, column) reaches them by; a position in a row that no listed cell
// holds is covered by a cell merged down from a row above.

#include <cstdint>
#include <string>
#include <vector>

#include "batch/RunHost.h"
#include "batch/RunWatch.h"
#include "wordauto/automation/Variant.h"

namespace batch {

struct ListedCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::u16string text;  // as the cell holds it, without its end-of-cell mark

  bool operator==(const ListedCell&) const = default;
};

// Word's collection of the first table's cells; fails with the user's text when the document
// has no table.
automation::Variant firstTableCells(const automation::Variant& document);

// The first table of the document's main text, its cells in Word's order (row by row, left to
// right). Fails with the user's text when the document has no table.
std::vector<ListedCell> readFirstTableCells(const automation::Variant& document);

// The list, a line per row: "第 1 行：[1] 姓名  [2] （空）", a covered position as
// "[2] （被上方合并的单元格占用）".
std::u16string cellListText(const std::vector<ListedCell>& cells);

struct CellListOutcome {
  std::vector<ListedCell> cells;
  bool stopped = false;       // asked to stop while Word worked
  bool wordLeftAsIs = false;  // ... and a call Word did not answer was given up
};

// Starts Word hidden, opens the template the host names, reads its first table's cells and lets
// Word go again; nothing is written or printed. Failures reach the caller with the user's text.
CellListOutcome listTemplateCells(RunHost& host, std::chrono::milliseconds slowCallNotice);

}  // namespace batch
