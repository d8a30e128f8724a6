#include "app/cli/CsvNames.h"

#include <algorithm>

#include "app/cli/NamesText.h"
#include "base/Utf.h"

namespace cli {

namespace {

constexpr char16_t kCellLineBreak = u'\v';

bool isLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// The line break starting at text[i], CR LF counted as one: its length, 0 when there is none.
std::size_t lineBreakAt(std::u16string_view text, std::size_t i) {
  if (i >= text.size() || !isLineBreak(text[i])) return 0;
  return text.substr(i).starts_with(u"\r\n") ? 2 : 1;
}

// A character of a field as the list's line can hold it. U+2029 would end the list's line
// (NameList.h), so it is a line break in the cell too.
char16_t carried(char16_t c) {
  if (c == u'\t') return u' ';
  if (c == u'\u2029') return kCellLineBreak;
  return c;
}

}  // namespace

bool isCsvFile(std::string_view file) {
  constexpr std::string_view kExtension = ".csv";
  if (file.size() < kExtension.size()) return false;
  const std::string_view end = file.substr(file.size() - kExtension.size());
  return std::equal(end.begin(), end.end(), kExtension.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

std::u16string namesFromCsv(std::u16string_view csv, bool skipHeader) {
  std::u16string list;
  std::u16string record;
  int recordNumber = 1;  // as Excel numbers the rows, the column names' row included
  std::size_t i = 0;
  const auto endRecord = [&] {
    if (!(skipHeader && recordNumber == 1)) list += record + u'\n';
    record.clear();
    ++recordNumber;
  };
  bool recordOpen = false;
  while (i < csv.size()) {
    recordOpen = true;
    // One field, from its first character.
    if (csv[i] == u'"') {
      bool closed = false;
      for (++i; i < csv.size() && !closed;) {
        if (csv.substr(i).starts_with(u"\"\"")) {
          record += u'"', i += 2;
        } else if (csv[i] == u'"') {
          closed = true, ++i;
        } else if (const std::size_t length = lineBreakAt(csv, i)) {
          record += kCellLineBreak, i += length;
        } else {
          record += carried(csv[i++]);
        }
      }
      // A broken file is not printed half.
      if (!closed) {
        throw NotCsv(u"CSV 文件第 " + base::fromUtf8(std::to_string(recordNumber)) + u" 行的引号没有结束");
      }
    }
    // The unquoted field, or what follows a closing quote up to the comma (Excel takes "ab"c as
    // abc): quotes here are characters.
    while (i < csv.size() && csv[i] != u',' && !isLineBreak(csv[i])) record += carried(csv[i++]);
    if (i == csv.size()) break;
    if (csv[i] == u',') {
      record += u'\t', ++i;
    } else {
      i += lineBreakAt(csv, i);
      endRecord();
      recordOpen = false;
    }
  }
  // A last record without its line break, or a trailing comma's empty field.
  if (recordOpen) endRecord();
  return list;
}

std::u16string namesFromCsvFile(std::string_view bytes, bool skipHeader) {
  return namesFromCsv(decodeNamesText(bytes), skipHeader);
}

}  // namespace cli
