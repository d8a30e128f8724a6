#pragma once
// Placeholders in a template's text: a column's number or name in double braces, "{{1}}" for a
// line's first field, "{{奖项}}" for the column a header row names so. Full-width braces, which a
// Chinese input method types ("｛｛姓名｝｝"), count the same, brace by brace.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct Placeholder {
  std::u16string text;  // as it stands, braces and all
  std::u16string key;   // between the braces, without the blanks around it
  std::size_t offset = 0;

  bool operator==(const Placeholder&) const = default;
};

struct PlaceholderScan {
  std::vector<Placeholder> found;
  // Where an opening pair starts that no closing pair follows before the paragraph or line ends.
  std::vector<std::size_t> unclosed;

  bool operator==(const PlaceholderScan&) const = default;
};

// The placeholders of a text in their order. An opening pair directly before the key wins over
// braces before it ("{{{1}}}" holds "{{1}}"); a key holds no brace and no line break.
PlaceholderScan scanPlaceholders(std::u16string_view text);

// The column, from 0, that a key names: a header's name as the header row spells it, else a
// number from 1 in ASCII or full-width digits; none when the list has no such column.
std::optional<std::size_t> columnOf(std::u16string_view key, const std::vector<std::u16string>& header,
                                    std::size_t columns);

}  // namespace batch
