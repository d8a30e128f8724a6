#pragma once
// Which lines of the host's list are names, and the fields the run takes from them: what the
// command line counts, the preview fills its copy from and the run makes its copies of.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/RunHost.h"

namespace batch {

// The fields the run takes from a line: split at tabs when further cells are mapped, else the
// whole line as one name, tabs and all. The first is empty for a line the run skips.
std::vector<std::u16string> lineFields(std::u16string_view line, bool split);

// The list's columns as the run knows them: their names where a header row gives them, and how
// many there are.
struct ListColumns {
  std::vector<std::u16string> names;
  std::size_t count = 0;
};

struct NameLine {
  int index = 0;                       // the line's place in the list, from 0
  std::vector<std::u16string> fields;  // the first is the name, never empty
};

// The list's lines as they read when asked: the count is taken once, so lines added later are
// never read, and lines past a list that shrank read empty. With a header row, the first line
// names the columns and is no name.
class NameLines {
 public:
  NameLines(RunHost& host, bool split, bool headerRow = false);

  int lineCount() const { return count_; }
  // The first line from `from` on that holds a name, as it reads now; none past the last.
  std::optional<NameLine> nextFrom(int from) const;
  // The lines that hold a name now.
  int nameCount() const;
  // The header row's names, or as many columns as the widest line has fields, split at tabs.
  ListColumns columns() const;

 private:
  RunHost& host_;
  bool split_;
  int first_;
  int count_;
};

}  // namespace batch
