#pragma once
// Word's numbering of a table's cells over the office's cell names: the cell that Word's
// Cell(row, column) reaches, and every cell of the table in the order Word lists them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include "wordserver/docx/WordTables.h"
#include "wordserver/model/OpenDocument.h"

namespace wordserver {

struct NumberedTable {
  std::shared_ptr<OpenDocument> document;  // the one it lies in, for its place on the page
  css::uno::Reference<css::text::XTextTable> table;
  std::optional<docx::TableLayout> layout;  // as the .docx's own XML lays it out, when there is one
};

// A cell with Word's (row, column) for it.
struct WordCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
  css::uno::Reference<css::text::XText> text;
};

// A cell's place in the office's table, as its name ("B3", "aA12") tells: among the cells of its
// row, from 0, and the row, from 1.
struct OfficeCell {
  std::int32_t index = 0;
  std::int32_t row = 0;
};
OfficeCell officeCellOf(const css::uno::Reference<css::text::XText>& cell);

// Word's cell (row, column); fails as Word does when the table has none there.
// The office's cell of a row (from 1) by its place among the row's cells as the office has them,
// its fillers included; none past the row's end.
css::uno::Reference<css::text::XText> officeCell(const css::uno::Reference<css::text::XTextTable>& table,
                                                 std::int32_t index, std::int32_t row);

css::uno::Reference<css::text::XText> cellAt(const NumberedTable& table, std::int32_t row, std::int32_t column);

// Row by row from the top, each from the left: a merged cell once, and neither the covered
// part of a vertical merge nor the cells the office adds to rows of uneven width.
std::vector<WordCell> cellsOf(const NumberedTable& table);

}  // namespace wordserver
