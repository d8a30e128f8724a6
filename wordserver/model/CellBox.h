#pragma once
// Where a cell of a table lies on its page, as the office lays it out: its box, border and all,
// not its text. Call inside an exchange with the office.

#include <cstdint>

#include "wordserver/model/TableCells.h"

namespace wordserver {

// In points from the top-left corner of the page, whole as Word answers them.
struct CellBox {
  std::int32_t page = 0;  // from 1
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Fails with Word's "command failed" where the layout does not tell: a table in a frame, a
// cell across a page break. The whole table is measured at once and kept with the document until
// a request may have changed it.
CellBox cellBox(const NumberedTable& table, const WordCell& cell);

}  // namespace wordserver
