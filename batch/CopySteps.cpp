#include "batch/CopySteps.h"

#include "batch/TextRules.h"
#include "wordauto/automation/JobTitle.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {
constexpr std::int32_t kFirstTable = 1;
}  // namespace

CopyRecord recordFor(RunHost& host, const std::u16string& name) {
  const std::int32_t column = toInteger(host.columnText());
  std::u16string text = host.prefixText() + name;
  const std::int32_t row = toInteger(host.rowText());
  return {.name = name, .cells = {{.row = row, .column = column, .text = std::move(text)}}, .number = 0, .title = {}};
}

void fill(TqozWord& word, const CopyRecord& copy) {
  for (const CellText& cell : copy.cells) word.cellvalue(kFirstTable, cell.row, cell.column, cell.text);
}

void PrintedCopy::output(TqozWord& word, const CopyRecord& copy) {
  const automation::JobTitle title(copy.title);
  word.Print();
}

}  // namespace batch
