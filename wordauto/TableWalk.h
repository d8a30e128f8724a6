#pragma once
// The walks to a document's tables that several of Word's request sequences take, each spelled
// once. For wordauto's own units: callers outside ask for cells and pages, not Word's objects.

#include <cstdint>
#include <optional>

#include "wordauto/automation/Variant.h"

namespace word {

// Word's Cell(row, column) of the document's table: tables.Item(table).Cell(row, column), the
// numbers passed by reference as Word's own macros pass them.
automation::Variant tableCell(const automation::Variant& document, std::int32_t table, std::int32_t row,
                              std::int32_t column);

// Word's collection of the first table's cells, in Word's order; none when the document has no
// table.
std::optional<automation::Variant> firstTableCellList(const automation::Variant& document);

}  // namespace word
