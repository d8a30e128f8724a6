#pragma once
// The words of a PDF as pdftotext finds them (-bbox): each one's page and its glyphs' box.

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProgram.h"

namespace wordservertest {

// In points from the page's top-left corner; the page from 1.
struct PrintedWord {
  std::int32_t page;
  double xMin, yMin, xMax, yMax;
};

inline std::multimap<std::string, PrintedWord> wordsOf(const std::filesystem::path& pdf) {
  const auto result = testsupport::runProgram({"/usr/bin/pdftotext", "-bbox", pdf.string(), "-"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::multimap<std::string, PrintedWord> words;
  std::istringstream lines(result.out);
  std::int32_t page = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    const auto at = line.find("<word ");
    if (at == std::string::npos) continue;
    PrintedWord word{page, 0, 0, 0, 0};
    if (std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &word.xMin,
                    &word.yMin, &word.xMax, &word.yMax) != 4) {
      continue;
    }
    const auto open = line.find('>', at) + 1;
    words.emplace(line.substr(open, line.find("</word>", open) - open), word);
  }
  return words;
}

// The first page's word of that text, or none.
inline std::optional<PrintedWord> firstPrinted(const std::multimap<std::string, PrintedWord>& words,
                                               const std::string& text) {
  std::optional<PrintedWord> first;
  const auto [from, to] = words.equal_range(text);
  for (auto it = from; it != to; ++it) {
    if (!first || it->second.page < first->page) first = it->second;
  }
  return first;
}

}  // namespace wordservertest
