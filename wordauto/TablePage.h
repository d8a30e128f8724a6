#pragma once
// The page of the connection's document that holds its first table, as Word draws it, with the
// boxes Word lays that table's cells out in there. Nothing is written, printed or saved.

#include <cstdint>
#include <optional>
#include <vector>

#include "wordauto/FirstTable.h"

class TqozWord;

namespace word {

// A box on the page, in whole points from the page's top left corner.
struct PageBox {
  std::int32_t left = 0, top = 0, width = 0, height = 0;

  bool holds(double x, double y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  bool operator==(const PageBox&) const = default;
};

struct CellOnPage {
  TableCell cell;
  PageBox box;
};

struct TablePage {
  // The page as Word draws it: an EMF from Word, a PNG from the Linux Word.
  std::vector<std::uint8_t> picture;
  std::int32_t page = 1;                       // its number in the document
  std::int32_t pageWidth = 0, pageHeight = 0;  // points
  std::vector<CellOnPage> cells;               // the first table's cells on that page
};

// The page that the first table's first cell ends on, in the print layout; none when the
// document has no table.
std::optional<TablePage> firstTablePage(const TqozWord& word);
// The first table's cells on the page its first cell ends on, each with its box, as the print
// layout sets them out, without drawing the page; none when the document has no table.
std::optional<std::vector<CellOnPage>> firstTableLayout(const TqozWord& word);
// The page of that number as Word draws it in the print layout, without cells: for a document
// that has no table.
TablePage documentPage(const TqozWord& word, std::int32_t number);

}  // namespace word
