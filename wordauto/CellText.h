#pragma once
// A cell's text read back from Word, and what Word itself makes of a text put into a cell: a copy
// whose cells hold anything else was not filled as meant.

#include <cstdint>
#include <string>
#include <string_view>

#include "wordauto/automation/Variant.h"

namespace word {

// The text a cell holds once text is put into its range, by Word's own rules and no others:
// - a carriage return followed by a line feed ends one paragraph ("\r\n" reads back as "\r");
// - a line feed on its own ends a paragraph too ("\n" reads back as "\r").
// A manual line break ("\v"), a tab and every other character stay as they are.
std::u16string asCellHolds(std::u16string_view text);

// A cell's text as Word reads it, without the end-of-cell mark ("\r\a") Word ends it with.
std::u16string withoutCellMark(std::u16string text);

// The text of cell (row, column) of the document's table number table, without its mark.
std::u16string readCellText(const automation::Variant& document, std::int32_t table, std::int32_t row,
                            std::int32_t column);

}  // namespace word
