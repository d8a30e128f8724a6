#include "batch/PagePreview.h"

#include <algorithm>
#include <map>

#include "base/Failure.h"
#include "batch/TemplateSession.h"
#include "batch/TextRules.h"
#include "batch/WordFailureText.h"
#include "wordauto/CellText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {

using automation::Variant;

// Word's Range.Information types, and its print layout, where pages exist.
constexpr std::int32_t kEndPageNumber = 3;
constexpr std::int32_t kLeftOnPage = 5;
constexpr std::int32_t kTopOnPage = 6;
constexpr std::int32_t kPrintView = 3;

std::int32_t information(const Variant& range, std::int32_t type) {
  return range.call(u"Information", {{Variant(type)}}).asInt32();
}

// Word's cells on the page of the table's first cell, each with its box.
std::vector<PreviewCell> cellsOnFirstPage(const Variant& document, std::int32_t& page) {
  const Variant cells = firstTableCells(document);
  const std::int32_t count = cells.get(u"Count").asInt32();
  std::vector<PreviewCell> listed;
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant cell = cells.call(u"Item", {{Variant(i)}});
    const Variant range = cell.get(u"Range");
    const std::int32_t cellPage = information(range, kEndPageNumber);
    if (i == 1) page = cellPage;
    if (cellPage != page) continue;
    std::u16string text = word::withoutCellMark(range.get(u"Text").asString());
    listed.push_back({.cell = {.row = cell.get(u"RowIndex").asInt32(),
                               .column = cell.get(u"ColumnIndex").asInt32(),
                               .text = std::move(text)},
                      .box = {.left = information(range, kLeftOnPage),
                              .top = information(range, kTopOnPage),
                              .width = cell.get(u"Width").asInt32(),
                              .height = cell.get(u"Height").asInt32()}});
  }
  // Word answers an auto-height row's Height with its least height: a row reaches down to the
  // next one.
  std::map<std::int32_t, std::int32_t> rowTops;
  for (const PreviewCell& c : listed) {
    const auto [at, added] = rowTops.try_emplace(c.cell.row, c.box.top);
    if (!added) at->second = std::min(at->second, c.box.top);
  }
  for (PreviewCell& c : listed) {
    const auto next = rowTops.upper_bound(c.cell.row);
    if (next != rowTops.end() && next->second > c.box.top) {
      c.box.height = std::max(c.box.height, next->second - c.box.top);
    }
  }
  return listed;
}

}  // namespace

std::vector<std::u16string> firstCopyFields(RunHost& host, bool split) {
  const int count = host.nameLineCount();
  for (int i = 0; i < count; ++i) {
    std::vector<std::u16string> fields = lineFields(host.nameLine(i), split);
    if (!fields.front().empty()) return fields;
  }
  return {u"姓名"};
}

std::u16string firstCopyName(RunHost& host) { return firstCopyFields(host, false).front(); }

PagePreview lookAtFirstCopy(RunHost& host, TqozWord& word, const std::vector<FieldCell>& further) {
  PagePreview preview;
  preview.application = word.applicationName();
  try {
    const CopyRecord copy = recordFor(host, firstCopyFields(host, !further.empty()), further);
    std::vector<word::WrittenCell> written{fill(word, copy.cells.front())};
    preview.filled = copy.cells.front();
    // A further cell may be gone since it was picked: another template.
    requireFieldCells(word, further);
    for (auto cell = copy.cells.begin() + 1; cell != copy.cells.end(); ++cell) {
      written.push_back(fill(word, *cell));
      preview.further.push_back(*cell);
    }
    // Read back as the run reads each copy back.
    preview.misfills = misfillsOf(copy.cells, written);
  } catch (const automation::AutomationError& e) {
    if (isGivenUp(e.code())) throw;  // a stop, not a cell that is missing
    preview.problem = e.text();
  } catch (const base::Failure& e) {
    preview.problem = e.text();  // a box that holds no integer, a further cell that is missing
  }
  const Variant& document = word.document();
  preview.cells = cellsOnFirstPage(document, preview.page);
  const Variant setup = document.get(u"PageSetup");
  preview.pageWidth = setup.get(u"PageWidth").asInt32();
  preview.pageHeight = setup.get(u"PageHeight").asInt32();
  const Variant window = document.get(u"ActiveWindow");
  // Pages exist in the print layout only; a Word that has no such setting has them anyway.
  try {
    window.get(u"View").put(u"Type", Variant(kPrintView));
  } catch (const automation::AutomationError& e) {
    if (isGivenUp(e.code())) throw;
  }
  preview.picture = window.get(u"Panes")
                        .call(u"Item", {{Variant(1)}})
                        .get(u"Pages")
                        .call(u"Item", {{Variant(preview.page)}})
                        .get(u"EnhMetaFileBits")
                        .asBytes();
  return preview;
}

std::optional<ListedCell> cellAt(const PagePreview& preview, double x, double y) {
  for (const PreviewCell& c : preview.cells) {
    if (c.box.holds(x, y)) return c.cell;
  }
  return std::nullopt;
}

PreviewOutcome previewFirstCopy(RunHost& host, std::chrono::milliseconds slowCallNotice,
                                const std::vector<FieldCell>& further) {
  PreviewOutcome outcome;
  const SessionEnd end = lookAtTemplate(host, slowCallNotice, u"状态：正在预览第一份", [&](TqozWord& word) {
    outcome.preview = lookAtFirstCopy(host, word, further);
  });
  outcome.stopped = end.stopped;
  outcome.wordLeftAsIs = end.wordLeftAsIs;
  if (outcome.stopped) outcome.preview.reset();
  return outcome;
}

}  // namespace batch
