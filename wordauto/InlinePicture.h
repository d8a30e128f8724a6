#pragma once
// The one way wordauto's units put a picture file into a range of the text. For wordauto's own
// units.

#include <string>

#include "wordauto/CellText.h"
#include "wordauto/automation/Variant.h"

namespace word {

// Empties the range and puts the picture in at its start, a copy kept in the document (not a
// link), at that size; gives back Word's InlineShape.
automation::Variant addPicture(const automation::Variant& range, const std::u16string& file, PictureSize size);

// The pictures Word holds in the range's text.
HeldPictures picturesIn(const automation::Variant& range);

}  // namespace word
