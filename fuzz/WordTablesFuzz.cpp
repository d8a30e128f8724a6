// A word/document.xml from anyone: the table reader returns or throws std::runtime_error, nothing
// else; what it returns never counts more tables, rows or cells than the input has start tags of
// w:tbl, w:tr and w:tc, stays within its limits, and is the same whether the part is parsed whole
// or in small pieces. The package's relationships reader takes the same input by the same rules.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "wordserver/docx/WordTables.h"

namespace {

using fuzz::check;
using wordserver::docx::TableLayout;

// The input as code units in each encoding expat might read it in: bytes (UTF-8, Latin-1, ASCII)
// and UTF-16 of either byte order from either first byte.
std::vector<std::vector<char32_t>> views(std::string_view bytes) {
  std::vector<std::vector<char32_t>> all(5);
  for (const unsigned char b : bytes) all[0].push_back(b);
  for (std::size_t start = 0; start < 2; ++start) {
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      all[1 + start].push_back(a | b << 8);
      all[3 + start].push_back(a << 8 | b);
    }
  }
  return all;
}

// An upper bound on the start tags of an element by its local name: the name right after "<" or
// a prefix's ":", followed by white space, ">" or "/" (or the end), in any of the encodings.
std::size_t startTags(const std::vector<std::vector<char32_t>>& all, std::string_view local) {
  std::size_t count = 0;
  for (const auto& units : all) {
    for (std::size_t i = 1; i + local.size() <= units.size(); ++i) {
      if (units[i - 1] != U'<' && units[i - 1] != U':') continue;
      bool same = true;
      for (std::size_t k = 0; k < local.size() && same; ++k) same = units[i + k] == static_cast<char32_t>(local[k]);
      if (!same) continue;
      const std::size_t after = i + local.size();
      const char32_t next = after < units.size() ? units[after] : U' ';
      if (next == U' ' || next == U'\t' || next == U'\r' || next == U'\n' || next == U'>' || next == U'/') ++count;
    }
  }
  return count;
}

std::optional<std::vector<TableLayout>> tables(std::string_view xml, std::size_t pieceSize, std::size_t fedSize) {
  try {
    wordserver::docx::BodyTableReader reader(pieceSize);
    for (std::size_t at = 0; at < xml.size(); at += fedSize) reader.feed(xml.substr(at, fedSize));
    return reader.finish();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

bool same(const std::vector<TableLayout>& a, const std::vector<TableLayout>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t t = 0; t < a.size(); ++t) {
    if (a[t].rows.size() != b[t].rows.size()) return false;
    for (std::size_t r = 0; r < a[t].rows.size(); ++r) {
      const auto &x = a[t].rows[r], &y = b[t].rows[r];
      if (x.gridBefore != y.gridBefore || x.cells != y.cells || x.gridAfter != y.gridAfter) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const auto whole = tables(xml, size + 1, size + 1);
  // Small pieces, their size taken from the input so that every split is tried somewhere.
  const std::size_t piece = 1 + size % 97, fed = 1 + size % 31;
  const auto pieces = tables(xml, piece, fed);
  check(whole.has_value() == pieces.has_value(), "pieces are refused exactly when the whole is");
  if (whole) check(same(*whole, *pieces), "pieces give the tables the whole gives");

  if (whole) {
    const auto all = views(xml);
    std::size_t rows = 0, cells = 0;
    for (const auto& table : *whole) {
      rows += table.rows.size();
      for (const auto& row : table.rows) {
        check(row.cells >= 0 && row.cells <= wordserver::docx::kMaxCellsInRow, "a row's cells are within the limit");
        check(row.gridBefore >= 0 && row.gridBefore < 10'000 && row.gridAfter >= 0 && row.gridAfter < 10'000,
              "grid columns left empty are a plain count");
        cells += static_cast<std::size_t>(row.cells);
      }
    }
    check(whole->size() <= startTags(all, "tbl"), "no more tables than w:tbl start tags");
    check(rows <= startTags(all, "tr"), "no more rows than w:tr start tags");
    check(cells <= startTags(all, "tc"), "no more cells than w:tc start tags");
    check(whole->size() <= wordserver::docx::kMaxTables && rows <= wordserver::docx::kMaxRows,
          "tables and rows are within the limits");
  }

  try {
    wordserver::docx::MainPartReader reader(1 + size % 61);
    reader.feed(xml);
    const std::string part = reader.finish();
    check(part.empty() || part.front() != '/', "the main part's name is relative to the package's root");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
