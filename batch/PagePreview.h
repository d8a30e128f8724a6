#pragma once
// The first copy before it is printed: the template's page that holds its first table, filled as
// the run would fill it for the list's first name, with the table's cells and their boxes on that
// page. Word draws the page and lays out the boxes; nothing is printed or saved.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/CellList.h"
#include "batch/CopyCheck.h"
#include "batch/CopySteps.h"
#include "batch/Photos.h"
#include "batch/PlaceholderFill.h"
#include "batch/RunHost.h"
#include "wordauto/TablePage.h"

class TqozWord;

namespace batch {

using PageBox = word::PageBox;
using PreviewCell = word::CellOnPage;

struct PagePreview {
  // The page as Word draws it: an EMF from Word, a PNG from the Linux Word.
  std::vector<std::uint8_t> picture;
  std::int32_t page = 1;  // its number in the document
  std::int32_t pageWidth = 0, pageHeight = 0;  // points
  std::vector<PreviewCell> cells;  // the first table's cells on that page
  std::optional<CellText> filled;  // what went where; none when the boxes name no cell
  std::vector<CellText> further;   // the further fields' cells as filled, in the fields' order
  // The template's placeholders, each as one story holds it, and what the copy wrote over them.
  struct FilledPlaceholder {
    PlaceholderUse use;
    std::u16string value;
    bool photo = false;  // the value names a photo, put there in its place
  };
  std::vector<FilledPlaceholder> placeholders;
  // Each occurrence on that page, as filled, with its box.
  struct PlaceholderOnPage {
    PlaceholderUse use;
    PageBox box;
  };
  std::vector<PlaceholderOnPage> placeholderBoxes;
  std::u16string problem;          // why the copy is not filled (whole), in the words the run would use
  // The filled cells Word holds otherwise than written, which would stop the run at this copy.
  std::vector<Misfill> misfills;
  std::vector<PlaceholderMisfill> placeholderMisfills;
  std::u16string application;  // what Word answered as, for the texts
};

// The text the first copy gets: the prefix and the list's first non-blank name, or "姓名".
std::u16string firstCopyName(RunHost& host);
// The fields of the list's first line the run prints, split as the run splits them; {"姓名"}
// when there is none. A header row is no such line.
std::vector<std::u16string> firstCopyFields(RunHost& host, bool split, bool headerRow = false);

// Fills the template that word holds open as the first copy (the boxes read as the run reads
// them, the further fields in their cells, every placeholder with its field) and reads its page. A box that holds no integer,
// or a cell that does not exist, leaves the page unfilled from there on, with the reason. With a
// photo maker, a further field that names a photo puts it in its cell, as the run does.
PagePreview lookAtFirstCopy(RunHost& host, TqozWord& word, const std::vector<FieldCell>& further = {},
                            bool headerRow = false, const std::vector<PlaceholderField>& placeholderFields = {},
                            PhotoMaker* photoMaker = nullptr);

// The placeholder whose box on the page holds the point (in points), as it stands in the
// template; none outside them. A placeholder inside a cell is picked before the cell.
std::optional<std::u16string> placeholderAt(const PagePreview& preview, double x, double y);

// The cell whose box holds the point (in points on the page); a position a merged cell covers
// picks that cell; none outside the table.
std::optional<ListedCell> cellAt(const PagePreview& preview, double x, double y);

struct PreviewOutcome {
  std::optional<PagePreview> preview;
  bool stopped = false;
  bool wordLeftAsIs = false;
};

// Starts Word hidden, opens the template the host names, looks at the first copy and lets Word go
// again, the template unsaved. Failures reach the caller with the user's text. The first line's
// photos come from the photo folder, or from the maker given.
PreviewOutcome previewFirstCopy(RunHost& host, std::chrono::milliseconds slowCallNotice,
                                const std::vector<FieldCell>& further = {}, bool headerRow = false,
                                const std::vector<PlaceholderField>& placeholderFields = {},
                                const std::filesystem::path& photoFolder = {}, PhotoMaker* photoMaker = nullptr);

}  // namespace batch
