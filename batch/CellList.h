#pragma once
// The template's first table as Word numbers its cells (word::firstTableCells): the cell list of
// batchprint-cli --cells, and what a preview of the page shows and picks from.

#include <chrono>
#include <string>
#include <vector>

#include "batch/RunHost.h"
#include "batch/PlaceholderFill.h"
#include "batch/TemplateSession.h"
#include "wordauto/FirstTable.h"

class TqozWord;

namespace batch {

using ListedCell = word::TableCell;

// What a template without a table is refused with: the cells to fill must be in its first table.
RunError noTableFailure();

// The first table of the template that word holds open, its cells in Word's order (row by row,
// left to right). Fails with noTableFailure() when the document has no table.
std::vector<ListedCell> readFirstTableCells(const TqozWord& word);

// The list, a line per row: "第 1 行：[1] 姓名  [2] （空）", a covered position as
// "[2] （被上方合并的单元格占用）".
std::u16string cellListText(const std::vector<ListedCell>& cells);

struct CellListOutcome {
  std::vector<ListedCell> cells;
  bool hasTable = true;
  PlaceholderListing placeholders;
  bool stopped = false;       // asked to stop while Word worked
  bool wordLeftAsIs = false;  // ... and a call Word did not answer was given up
};

// Starts Word hidden, opens the template the host names, reads its first table's cells and its
// placeholders and lets Word go again; nothing is written or printed. A template with neither
// fails with the user's text, as other failures reach the caller.
CellListOutcome listTemplateCells(RunHost& host, std::chrono::milliseconds slowCallNotice);

}  // namespace batch
