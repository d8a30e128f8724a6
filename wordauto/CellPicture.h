#pragma once
// A picture file put into a cell of a table in place of its text, embedded in the document, and
// what a cell holds of pictures when read back.

#include <cstdint>
#include <string>

#include "wordauto/CellText.h"
#include "wordauto/TablePage.h"

class TqozWord;

namespace word {

// What of the cell's box is left for a picture: the box less the cell's inner margins and the
// descent of its font under the line the picture stands on.
PageBox cellRoom(const TqozWord& word, std::int32_t table, std::int32_t row, std::int32_t column,
                 const PageBox& box);

// Empties the cell and puts the picture file in, a copy of it kept in the document (not a link),
// at that size, in the middle of the cell: centred, on a single-spaced line of no spacing, the
// cell's content centred from top to bottom. Gives back Word's cell, to read it back by.
WrittenCell putPicture(TqozWord& word, std::int32_t table, std::int32_t row, std::int32_t column,
                       const std::u16string& file, PictureSize size);

}  // namespace word
