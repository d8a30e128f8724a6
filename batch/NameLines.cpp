#include "batch/NameLines.h"

#include <algorithm>

#include "batch/TextRules.h"

namespace batch {

std::vector<std::u16string> lineFields(std::u16string_view line, bool split) {
  if (split) return fieldsOf(line);
  return {nameOf(line)};
}

NameLines::NameLines(RunHost& host, bool split, bool headerRow)
    : host_(host), split_(split), first_(headerRow ? 1 : 0), count_(host.nameLineCount()) {}

std::optional<NameLine> NameLines::nextFrom(int from) const {
  for (int i = std::max(from, first_); i < count_; ++i) {
    std::vector<std::u16string> fields = lineFields(host_.nameLine(i), split_);
    if (!fields.front().empty()) return NameLine{.index = i, .fields = std::move(fields)};
  }
  return std::nullopt;
}

int NameLines::nameCount() const {
  int names = 0;
  for (auto line = nextFrom(0); line; line = nextFrom(line->index + 1)) ++names;
  return names;
}

ListColumns NameLines::columns() const {
  ListColumns columns;
  if (first_ > 0) {
    columns.names = fieldsOf(host_.nameLine(0));
    columns.count = columns.names.size();
    return columns;
  }
  for (auto line = nextFrom(0); line; line = nextFrom(line->index + 1)) {
    columns.count = std::max(columns.count, split_ ? line->fields.size() : fieldsOf(host_.nameLine(line->index)).size());
  }
  return columns;
}

}  // namespace batch
