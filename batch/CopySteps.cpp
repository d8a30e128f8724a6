#include "batch/CopySteps.h"

#include <string>

#include "base/Utf.h"
#include "batch/TextRules.h"
#include "wordauto/CellPicture.h"
#include "wordauto/FirstTable.h"
#include "wordauto/automation/JobTitle.h"
#include "wordauto/qozWord.h"

namespace batch {

CopyRecord recordFor(RunHost& host, const std::u16string& name) {
  const std::int32_t column = toInteger(host.columnText());
  std::u16string text = host.prefixText() + name;
  const std::int32_t row = toInteger(host.rowText());
  return {.name = name, .cells = {{.row = row, .column = column, .text = std::move(text)}}, .number = 0, .title = {}};
}

CopyRecord recordFor(RunHost& host, const std::vector<std::u16string>& fields, const std::vector<FieldCell>& further,
                     bool nameCell) {
  const std::u16string name = fields.empty() ? std::u16string() : fields.front();
  CopyRecord copy = nameCell ? recordFor(host, name) : CopyRecord{.name = name};
  copy.fields = fields;
  for (std::size_t i = 0; i < further.size(); ++i) {
    copy.cells.push_back(
        {.row = further[i].row, .column = further[i].column, .text = i + 1 < fields.size() ? fields[i + 1] : u""});
  }
  return copy;
}

void requireFieldCells(TqozWord& word, const std::vector<FieldCell>& further) {
  for (std::size_t i = 0; i < further.size(); ++i) {
    const auto [row, column] = further[i];
    if (const auto missing = word::missingCell(word, kFirstTable, row, column)) {
      throw base::Failure(u"第 " + base::fromUtf8(std::to_string(i + 2)) + u" 列要填写的单元格（第 " +
                          base::fromUtf8(std::to_string(row)) + u" 行第 " + base::fromUtf8(std::to_string(column)) +
                          u" 列）不在模板的第一个表格里：" + *missing);
    }
  }
}

word::WrittenCell fill(TqozWord& word, const CellText& cell) {
  if (!cell.picture.empty()) return word::putPicture(word, kFirstTable, cell.row, cell.column, cell.picture, cell.pictureSize);
  return word.cellvalue(kFirstTable, cell.row, cell.column, cell.text);
}

std::vector<word::WrittenCell> fill(TqozWord& word, const CopyRecord& copy) {
  std::vector<word::WrittenCell> written;
  for (const CellText& cell : copy.cells) written.push_back(fill(word, cell));
  return written;
}

void PrintedCopy::output(TqozWord& word, const CopyRecord& copy) {
  const automation::JobTitle title(copy.title);
  word.Print();
}

}  // namespace batch
