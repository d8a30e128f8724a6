#pragma once
// The template's first table as Word numbers its cells. Word lists a table's real cells with the
// row and column that Cell(row, column) reaches them by; a position in a row that no listed cell
// holds is covered by a cell merged down from a row above.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TqozWord;

namespace word {

struct TableCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::u16string text;  // as the cell holds it, without its end-of-cell mark

  bool operator==(const TableCell&) const = default;
};

// The first table of the connection's document, its cells in Word's order (row by row, left to
// right); none when the document has no table.
std::optional<std::vector<TableCell>> firstTableCells(const TqozWord& word);

// Word's own words for a cell of the table that is not there; none when it is. Word's other
// failures go through as they are.
std::optional<std::u16string> missingCell(const TqozWord& word, std::int32_t table, std::int32_t row,
                                          std::int32_t column);

}  // namespace word
