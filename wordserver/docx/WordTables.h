#pragma once
// The tables of a .docx's main text as Word numbers them, read from the document's own XML.
// The office's import fills rows that start or end short of the table's grid (w:gridBefore,
// w:gridAfter) with cells of its own and keeps no mark of which cells those are; Word does not
// count them, so the XML is what tells them apart.

#include <string>
#include <string_view>
#include <vector>

namespace wordserver::docx {

struct RowLayout {
  int gridBefore = 0;  // grid columns left empty before the first cell
  int cells = 0;       // the row's cells as Word counts them, a merged cell once
  int gridAfter = 0;   // grid columns left empty after the last cell
};

struct TableLayout {
  std::vector<RowLayout> rows;
  bool hasUnevenRows() const;
};

// The top-level tables of the body in document order, floating ones included; tables nested in
// cells, in text boxes (which Word keeps out of the main text) and in fallback content are not.
// Throws std::runtime_error when the XML is not well formed.
std::vector<TableLayout> bodyTables(std::string_view documentXml);

// The main document's part name ("word/document.xml") from the package's _rels/.rels; empty
// when there is none.
std::string mainDocumentPart(std::string_view packageRelationships);

}  // namespace wordserver::docx
