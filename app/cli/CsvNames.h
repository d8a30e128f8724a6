#pragma once
// A names file saved as CSV (comma-separated, as Excel and WPS write it), read as the list the
// run reads: one line per record, its fields joined by tabs, as a paste from a table gives them.
// A quoted field may hold commas, line breaks and "" for a quote. What a line of the list cannot
// carry is changed: a line break inside a field becomes U+000B, Word's manual line break, which
// a cell shows as a new line; a tab inside a field becomes a space.

#include <string>
#include <string_view>

#include "base/Failure.h"

namespace cli {

// The text is no CSV the list could be read from; the text says where, in Chinese.
class NotCsv : public base::Failure {
 public:
  using Failure::Failure;
};

// Whether the names file is read as CSV: its name ends in ".csv", in any case.
bool isCsvFile(std::string_view file);

// The list's text, a line break after every record; with skipHeader, the first record (the
// column names) is left out. A quote still open at the end throws NotCsv.
std::u16string namesFromCsv(std::u16string_view csv, bool skipHeader);

// A CSV file's bytes, decoded as any names file (NamesText.h, which throws NotText) and then read
// as above.
std::u16string namesFromCsvFile(std::string_view bytes, bool skipHeader);

}  // namespace cli
