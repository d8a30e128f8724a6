#pragma once
// A name list as the print run reads it: its logical lines, the text between line breaks, however
// a front end wraps them for display.

#include <string>
#include <string_view>
#include <vector>

namespace batch {

class NameList {
 public:
  // Line breaks are CR LF, LF or CR alone, and the paragraph separator U+2029 that rich text
  // widgets hand out.
  explicit NameList(std::u16string_view text);

  // The number of lines, less one when the last is empty: a final line break adds no line.
  int lineCount() const;
  // Line i without its line break; empty past the end (or before the start), never a failure.
  std::u16string line(int i) const;

 private:
  std::vector<std::u16string> lines_;
};

}  // namespace batch
