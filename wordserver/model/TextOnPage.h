#pragma once
// What Word's Information tells of a range of any story: the page that first shows a position
// and where its line starts there, and whether the range lies in a table. Call inside an
// exchange with the office.

#include <cstdint>

#include <com/sun/star/text/XTextRange.hpp>

#include "wordserver/model/OpenDocument.h"

namespace wordserver {

// In whole points from the top-left corner of the page, as Word answers them.
struct TextSpot {
  std::int32_t page = 0;  // from 1
  std::int32_t left = 0;
  std::int32_t top = 0;  // of the position's line
};

// A header or footer repeats on every page of its style: the first of them. A line's top is where
// Word has it: Word puts the room a paragraph's line spacing adds above each of its lines, the
// office above each but the first, whose room it puts below; there the top is taken up by the
// room Word would give a line of the position's font size (in points).
TextSpot textSpot(const OpenDocument& document, const css::uno::Reference<css::text::XTextRange>& position,
                  double fontSize = 0);

// Both ends in a table's cells: the body's, a header's or a text box's.
bool liesInTable(const css::uno::Reference<css::text::XTextRange>& range);

}  // namespace wordserver
