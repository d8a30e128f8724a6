#include "batch/PagePreview.h"

#include <algorithm>

#include "base/Failure.h"
#include "batch/NameLines.h"
#include "batch/PhotoFiles.h"
#include "batch/TemplateSession.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace batch {

std::vector<std::u16string> firstCopyFields(RunHost& host, bool split, bool headerRow) {
  if (std::optional<NameLine> first = NameLines(host, split, headerRow).nextFrom(0)) return std::move(first->fields);
  return {u"姓名"};
}

std::u16string firstCopyName(RunHost& host) { return firstCopyFields(host, false).front(); }

PagePreview lookAtFirstCopy(RunHost& host, TqozWord& word, const std::vector<FieldCell>& further, bool headerRow,
                            const std::vector<PlaceholderField>& placeholderFields, PhotoMaker* photoMaker) {
  PagePreview preview;
  preview.application = word.applicationName();
  TemplatePlaceholders placeholders;
  std::u16string unmatched;  // the run would refuse it; the look outlines it, to be given a field
  try {
    placeholders = TemplatePlaceholders::inTemplate(
        word, [&] { return NameLines(host, true, headerRow).columns(); }, placeholderFields, &unmatched);
    const bool split = !further.empty() || placeholders.takesFurtherFields();
    const bool nameCell = !nameOnlyInPlaceholders(host, placeholders);
    CopyRecord copy = recordFor(host, firstCopyFields(host, split, headerRow), further, nameCell);
    std::vector<word::WrittenCell> written;
    if (nameCell) {
      written.push_back(fill(word, copy.cells.front()));
      preview.filled = copy.cells.front();
    }
    // A further cell may be gone since it was picked: another template.
    requireFieldCells(word, further);
    ListPhotos photos;
    if (photoMaker) {
      photos = ListPhotos(*photoMaker, photoColumns(further, placeholders.furtherColumns()));
      PhotoRooms(further).place(word, copy, photos);
    }
    for (auto cell = copy.cells.begin() + (nameCell ? 1 : 0); cell != copy.cells.end(); ++cell) {
      written.push_back(fill(word, *cell));
      preview.further.push_back(*cell);
    }
    placeholders.fill(copy.fields, &photos);
    for (const PlaceholderUse& use : placeholders.uses()) {
      if (use.column != kNoColumn) {
        preview.placeholders.push_back(
            {.use = use, .value = placeholderValue(copy.fields, use.column), .photo = placeholders.tookPhoto(use)});
      }
    }
    // Read back as the run reads each copy back.
    preview.misfills = misfillsOf(copy.cells, written);
    preview.placeholderMisfills = placeholders.misfills(copy.fields);
  } catch (const automation::AutomationError& e) {
    if (automation::status::isGivenUp(e.code())) throw;  // a stop, not a cell that is missing
    preview.problem = e.text();
  } catch (const base::Failure& e) {
    preview.problem = e.text();  // a box that holds no integer, a further cell that is missing
  }
  // What the run would refuse first: a placeholder it has no field for.
  if (!unmatched.empty()) preview.problem = unmatched;
  std::optional<word::TablePage> page = word::firstTablePage(word);
  std::vector<TemplatePlaceholders::Placed> placed;
  if (page) {
    placed = placeholders.placed();
  } else {
    // Without a table, the page is the first placeholder's.
    if (placeholders.empty()) throw preview.problem.empty() ? noTableFailure() : RunError(preview.problem);
    placed = placeholders.placed();
    page = word::documentPage(word, placed.empty() ? 1 : std::max(1, placed.front().site.page));
  }
  for (const auto& [use, site] : placed) {
    if (site.page == page->page) preview.placeholderBoxes.push_back({.use = use, .box = site.box});
  }
  preview.picture = std::move(page->picture);
  preview.page = page->page;
  preview.pageWidth = page->pageWidth;
  preview.pageHeight = page->pageHeight;
  preview.cells = std::move(page->cells);
  return preview;
}

std::optional<std::u16string> placeholderAt(const PagePreview& preview, double x, double y) {
  for (const auto& placed : preview.placeholderBoxes) {
    if (placed.box.holds(x, y)) return placed.use.text;
  }
  return std::nullopt;
}

std::optional<ListedCell> cellAt(const PagePreview& preview, double x, double y) {
  for (const PreviewCell& c : preview.cells) {
    if (c.box.holds(x, y)) return c.cell;
  }
  return std::nullopt;
}

PreviewOutcome previewFirstCopy(RunHost& host, std::chrono::milliseconds slowCallNotice,
                                const std::vector<FieldCell>& further, bool headerRow,
                                const std::vector<PlaceholderField>& placeholderFields,
                                const std::filesystem::path& photoFolder, PhotoMaker* photoMaker) {
  PreviewOutcome outcome;
  PhotoFiles photoFiles(photoFolder);
  const SessionEnd end = lookAtTemplate(host, slowCallNotice, u"状态：正在预览第一份", [&](TqozWord& word) {
    outcome.preview = lookAtFirstCopy(host, word, further, headerRow, placeholderFields,
                                      photoMaker ? photoMaker : &photoFiles);
  });
  outcome.stopped = end.stopped;
  outcome.wordLeftAsIs = end.wordLeftAsIs;
  if (outcome.stopped) outcome.preview.reset();
  return outcome;
}

}  // namespace batch
