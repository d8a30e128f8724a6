#include "wordauto/TablePage.h"

#include <algorithm>
#include <map>
#include <optional>

#include "wordauto/CellText.h"
#include "wordauto/TableWalk.h"
#include "wordauto/WordConstants.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace word {

namespace {

using automation::Variant;

std::int32_t information(const Variant& range, std::int32_t type) {
  return range.call(u"Information", {{Variant(type)}}).asInt32();
}

// Word's cells on the page of the table's first cell, each with its box.
std::vector<CellOnPage> cellsOnFirstPage(const Variant& cells, std::int32_t& page) {
  const std::int32_t count = cells.get(u"Count").asInt32();
  std::vector<CellOnPage> listed;
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant cell = cells.call(u"Item", {{Variant(i)}});
    const Variant range = cell.get(u"Range");
    const std::int32_t cellPage = information(range, wdActiveEndPageNumber);
    if (i == 1) page = cellPage;
    if (cellPage != page) continue;
    std::u16string text = withoutCellMark(range.get(u"Text").asString());
    listed.push_back({.cell = {.row = cell.get(u"RowIndex").asInt32(),
                               .column = cell.get(u"ColumnIndex").asInt32(),
                               .text = std::move(text)},
                      .box = {.left = information(range, wdHorizontalPositionRelativeToPage),
                              .top = information(range, wdVerticalPositionRelativeToPage),
                              .width = cell.get(u"Width").asInt32(),
                              .height = cell.get(u"Height").asInt32()}});
  }
  // Word answers an auto-height row's Height with its least height: a row reaches down to the
  // next one.
  std::map<std::int32_t, std::int32_t> rowTops;
  for (const CellOnPage& c : listed) {
    const auto [at, added] = rowTops.try_emplace(c.cell.row, c.box.top);
    if (!added) at->second = std::min(at->second, c.box.top);
  }
  for (CellOnPage& c : listed) {
    const auto next = rowTops.upper_bound(c.cell.row);
    if (next != rowTops.end() && next->second > c.box.top) {
      c.box.height = std::max(c.box.height, next->second - c.box.top);
    }
  }
  return listed;
}

// Pages exist in the print layout only; a Word that has no such setting has them anyway.
void printLayout(const Variant& window) {
  try {
    window.get(u"View").put(u"Type", Variant(wdPrintView));
  } catch (const automation::AutomationError& e) {
    if (automation::status::isGivenUp(e.code())) throw;
  }
}

// The page's size, the print layout, and the page as Word draws it.
void drawPage(const Variant& document, TablePage& page) {
  const Variant setup = document.get(u"PageSetup");
  page.pageWidth = setup.get(u"PageWidth").asInt32();
  page.pageHeight = setup.get(u"PageHeight").asInt32();
  const Variant window = document.get(u"ActiveWindow");
  printLayout(window);
  page.picture = window.get(u"Panes")
                     .call(u"Item", {{Variant(1)}})
                     .get(u"Pages")
                     .call(u"Item", {{Variant(page.page)}})
                     .get(u"EnhMetaFileBits")
                     .asBytes();
}

}  // namespace

std::optional<TablePage> firstTablePage(const TqozWord& word) {
  const Variant& document = word.document();
  const std::optional<Variant> cells = firstTableCellList(document);
  if (!cells) return std::nullopt;
  TablePage page;
  page.cells = cellsOnFirstPage(*cells, page.page);
  drawPage(document, page);
  return page;
}

std::optional<std::vector<CellOnPage>> firstTableLayout(const TqozWord& word) {
  const Variant& document = word.document();
  const std::optional<Variant> cells = firstTableCellList(document);
  if (!cells) return std::nullopt;
  printLayout(document.get(u"ActiveWindow"));
  std::int32_t page = 0;
  return cellsOnFirstPage(*cells, page);
}

TablePage documentPage(const TqozWord& word, std::int32_t number) {
  TablePage page;
  page.page = number;
  drawPage(word.document(), page);
  return page;
}

}  // namespace word
