#pragma once
// The tables of a .docx's main text as Word numbers them, read from the document's own XML.
// The office's import fills rows that start or end short of the table's grid (w:gridBefore,
// w:gridAfter) with cells of its own and keeps no mark of which cells those are; Word does not
// count them, so the XML is what tells them apart.

#include <cstddef>
#include <memory>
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

// A layout larger than this is refused, so that what is kept stays bounded; Word's own tables
// stay far below (63 columns at most).
inline constexpr std::size_t kMaxTables = 100'000;
inline constexpr std::size_t kMaxRows = 1'000'000;  // in all tables together
inline constexpr int kMaxCellsInRow = 100'000;

// The top-level tables of the body in document order, floating ones included; tables nested in
// cells, in text boxes (which Word keeps out of the main text) and in fallback content are not.
// Takes word/document.xml piece by piece, so a part of any size is read in bounded memory.
// Throws std::runtime_error when the XML is not well formed, carries a document type
// declaration, nests too deep or holds a layout beyond the limits above.
class BodyTableReader {
 public:
  // What is fed is parsed a megabyte at a time (or `pieceSize` bytes, to try smaller pieces), so
  // an error may show only in a later call or in finish().
  explicit BodyTableReader(std::size_t pieceSize = std::size_t{1} << 20);
  ~BodyTableReader();
  BodyTableReader(const BodyTableReader&) = delete;
  BodyTableReader& operator=(const BodyTableReader&) = delete;

  void feed(std::string_view piece);
  std::vector<TableLayout> finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The same for a part held whole.
std::vector<TableLayout> bodyTables(std::string_view documentXml);

// The main document's part name ("word/document.xml") from the package's _rels/.rels, fed piece
// by piece; empty when there is none. Throws as BodyTableReader does.
class MainPartReader {
 public:
  explicit MainPartReader(std::size_t pieceSize = std::size_t{1} << 20);
  ~MainPartReader();
  MainPartReader(const MainPartReader&) = delete;
  MainPartReader& operator=(const MainPartReader&) = delete;

  void feed(std::string_view piece);
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string mainDocumentPart(std::string_view packageRelationships);

}  // namespace wordserver::docx
