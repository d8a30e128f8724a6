#pragma once
// A filled copy read back from Word before it goes out: every cell written must hold what was
// written, as Word itself keeps a text (word::asCellHolds), or the copy is held back.

#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "batch/CopySteps.h"
#include "batch/PlaceholderFill.h"

class TqozWord;

namespace batch {

// A cell that Word holds otherwise than it was written.
struct Misfill {
  CellText written;
  std::u16string held;  // what Word holds, without the end-of-cell mark
  std::int32_t pictures = 0;  // the pictures it holds, for a photo's cell

  bool operator==(const Misfill&) const = default;
};

// The cells that Word holds otherwise than written (a photo's cell: other than that one picture
// and no text), each read back through Word's cell that its
// write gave back once all of them are written (a later write may have changed an earlier cell),
// in the cells' order.
std::vector<Misfill> misfillsOf(const std::vector<CellText>& cells, const std::vector<word::WrittenCell>& written);

// The text as a message can show it: a line break as "↵", a paragraph mark as "¶", a tab as "→",
// other characters that show nothing (controls, invisible format characters, half a surrogate
// pair) by their code, "[U+200B]".
std::u16string visibleText(std::u16string_view text);

// "第 1 行第 2 列写入的是“…”，Word 中读出的却是“…”": both texts with their line breaks, tabs
// and invisible characters shown, long ones cut around where they first differ.
std::u16string misfillText(const Misfill& misfill, const std::u16string& application);

// "正文中的“{{奖项}}”写入的是“…”，Word 中读出的却是“…”", or "…仍在正文中" for one still there.
std::u16string misfillText(const PlaceholderMisfill& misfill, const std::u16string& application);

class CopyMisfilled : public base::Failure {
 public:
  using Failure::Failure;
};

// Throws CopyMisfilled, naming the copy, its first misfilled cell and where to go on from, when
// Word holds any of the copy's cells otherwise than written. heldBack says what the copy then does
// not get ("没有打印").
void requireFilledAsWritten(TqozWord& word, const CopyRecord& copy, const std::vector<word::WrittenCell>& written,
                            std::u16string_view heldBack);
// The same, the copy's placeholders read back too once its cells hold what was written.
void requireFilledAsWritten(TqozWord& word, const CopyRecord& copy, const std::vector<word::WrittenCell>& written,
                            const TemplatePlaceholders& placeholders, std::u16string_view heldBack);

}  // namespace batch
