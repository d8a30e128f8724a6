#pragma once
// Word's search texts and replacement texts, in the terms of the office's search: a literal
// text, or a regular expression where Word's wildcards or special codes need one.

#include <stdexcept>
#include <string>

namespace wordserver {

struct SearchPattern {
  std::u16string text;
  bool regularExpression = false;
};

// What Word cannot mean here, or the office cannot do; what() is the user's text (UTF-8).
struct PatternError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

SearchPattern searchPattern(const std::u16string& findText, bool wildcards);

// The text a match is replaced with: "^&" is the match, "^^" a caret, "^t" a tab.
std::u16string replacement(const std::u16string& replaceWith, const std::u16string& match, bool wildcards);

}  // namespace wordserver
