#include "batch/CopyCheck.h"

#include <algorithm>

#include "base/Utf.h"
#include "files/InvisibleCharacters.h"
#include "wordauto/CellText.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {

constexpr std::size_t kShownLength = 40;  // characters of a text a message shows

std::u16string number(std::int64_t value) { return base::fromUtf8(std::to_string(value)); }

using base::isHighSurrogate;
using base::isLowSurrogate;

// At most kShownLength units of text from start, never half a surrogate pair, with "…" where
// something was left out.
std::u16string cut(std::u16string_view text, std::size_t start) {
  start = std::min(start, text.size());
  if (start > 0 && start < text.size() && isLowSurrogate(text[start]) && isHighSurrogate(text[start - 1])) --start;
  std::size_t end = std::min(text.size(), start + kShownLength);
  if (end < text.size() && end > start && isLowSurrogate(text[end]) && isHighSurrogate(text[end - 1])) --end;
  return (start > 0 ? u"…" : u"") + visibleText(text.substr(start, end - start)) + (end < text.size() ? u"…" : u"");
}

std::u16string quoted(std::u16string_view text, std::size_t start) {
  return text.empty() ? std::u16string(u"（空）") : u"“" + cut(text, start) + u"”";
}

}  // namespace

std::u16string visibleText(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
    const char32_t point = pair ? base::codePoint(c, text[i + 1]) : c;
    if (c == u'\v') {
      out += u'↵';
    } else if (c == u'\r') {
      out += u'¶';
    } else if (c == u'\t') {
      out += u'→';
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || files::isInvisible(point) ||
               (!pair && (isHighSurrogate(c) || isLowSurrogate(c)))) {
      out += u"[" + base::codeText(point) + u"]";
    } else {
      out += text.substr(i, pair ? 2 : 1);
    }
    if (pair) ++i;
  }
  return out;
}

std::vector<Misfill> misfillsOf(const std::vector<CellText>& cells, const std::vector<word::WrittenCell>& written) {
  std::vector<Misfill> misfills;
  for (std::size_t i = 0; i < cells.size() && i < written.size(); ++i) {
    std::u16string held = written[i].text();
    if (held != word::asCellHolds(cells[i].text)) misfills.push_back({.written = cells[i], .held = std::move(held)});
  }
  return misfills;
}

std::u16string misfillText(const Misfill& misfill, const std::u16string& application) {
  const std::u16string meant = word::asCellHolds(misfill.written.text);
  const std::size_t differs =
      std::mismatch(meant.begin(), meant.end(), misfill.held.begin(), misfill.held.end()).first - meant.begin();
  // Both from a little before where they part, when either is too long to show whole.
  const std::size_t start =
      std::max(meant.size(), misfill.held.size()) > kShownLength && differs > 10 ? differs - 10 : 0;
  return u"第 " + number(misfill.written.row) + u" 行第 " + number(misfill.written.column) + u" 列写入的是" +
         quoted(meant, start) + u"，" + application + u" 中读出的却是" + quoted(misfill.held, start);
}

void requireFilledAsWritten(TqozWord& word, const CopyRecord& copy, const std::vector<word::WrittenCell>& written,
                            std::u16string_view heldBack) {
  const std::vector<Misfill> misfills = misfillsOf(copy.cells, written);
  if (misfills.empty()) return;
  throw CopyMisfilled(u"第 " + number(copy.number) + u" 份（" + cut(copy.name, 0) + u"）" + std::u16string(heldBack) +
                      u"：" + misfillText(misfills.front(), word.applicationName()) +
                      u"。请检查模板中的这个单元格和名单中的这一行，改正后从第 " + number(copy.number) +
                      u" 个姓名继续");
}

}  // namespace batch
