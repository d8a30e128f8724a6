#include "batch/Placeholders.h"

namespace batch {

namespace {

bool opens(char16_t c) { return c == u'{' || c == u'\uFF5B'; }
bool closes(char16_t c) { return c == u'}' || c == u'\uFF5D'; }
// Word's paragraph and line ends, a cell's end, and a plain text's.
bool endsLine(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\a' || c == u'\u2029'; }

// Blanks a key may have around it, the ideographic space among them.
std::u16string_view withoutBlanks(std::u16string_view key) {
  const auto blank = [](char16_t c) { return c <= u' ' || c == u'\u3000' || c == u'\u00A0'; };
  while (!key.empty() && blank(key.front())) key.remove_prefix(1);
  while (!key.empty() && blank(key.back())) key.remove_suffix(1);
  return key;
}

std::optional<std::size_t> numberOf(std::u16string_view key) {
  if (key.empty() || key.size() > 6) return std::nullopt;
  std::size_t number = 0;
  for (const char16_t c : key) {
    int digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'\uFF10' && c <= u'\uFF19') {
      digit = c - u'\uFF10';
    } else {
      return std::nullopt;
    }
    number = number * 10 + static_cast<std::size_t>(digit);
  }
  return number;
}

}  // namespace

PlaceholderScan scanPlaceholders(std::u16string_view text) {
  PlaceholderScan scan;
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    if (!opens(text[i]) || !opens(text[i + 1])) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (start + 2 < text.size() && opens(text[start + 2])) ++start;
    std::size_t end = start + 2;
    while (end < text.size() && !opens(text[end]) && !closes(text[end]) && !endsLine(text[end])) ++end;
    if (end + 1 < text.size() && closes(text[end]) && closes(text[end + 1])) {
      const std::u16string_view whole = text.substr(start, end + 2 - start);
      scan.found.push_back({.text = std::u16string(whole),
                            .key = std::u16string(withoutBlanks(whole.substr(2, whole.size() - 4))),
                            .offset = start});
      i = end + 2;
    } else {
      scan.unclosed.push_back(start);
      i = end;
    }
  }
  return scan;
}

std::optional<std::size_t> columnOf(std::u16string_view key, const std::vector<std::u16string>& header,
                                    std::size_t columns) {
  for (std::size_t column = 0; column < header.size() && column < columns; ++column) {
    if (!key.empty() && withoutBlanks(header[column]) == key) return column;
  }
  const std::optional<std::size_t> number = numberOf(key);
  if (!number || *number < 1 || *number > columns) return std::nullopt;
  return *number - 1;
}

}  // namespace batch
