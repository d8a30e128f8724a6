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
    if (!cells[i].picture.empty()) {
      const word::HeldPictures pictures = written[i].pictures();
      if (!word::onlyOnePicture(held, pictures)) {
        misfills.push_back({.written = cells[i], .held = std::move(held), .pictures = pictures.count});
      }
    } else if (held != word::asCellHolds(cells[i].text)) {
      misfills.push_back({.written = cells[i], .held = std::move(held)});
    }
  }
  return misfills;
}

// Where two texts part, and from where to show them when either is too long to show whole.
std::size_t shownFrom(const std::u16string& meant, const std::u16string& held) {
  const std::size_t differs = std::mismatch(meant.begin(), meant.end(), held.begin(), held.end()).first - meant.begin();
  return std::max(meant.size(), held.size()) > kShownLength && differs > 10 ? differs - 10 : 0;
}

std::u16string misfillText(const Misfill& misfill, const std::u16string& application) {
  if (!misfill.written.picture.empty()) {
    return u"第 " + number(misfill.written.row) + u" 行第 " + number(misfill.written.column) + u" 列应当只有照片“" +
           cut(misfill.written.text, 0) + u"”，" + application + u" 中读出的却是 " + number(misfill.pictures) +
           u" 张图片" + (misfill.held.empty() ? u"" : u"和文字" + quoted(misfill.held, 0));
  }
  const std::u16string meant = word::asCellHolds(misfill.written.text);
  const std::size_t start = shownFrom(meant, misfill.held);
  return u"第 " + number(misfill.written.row) + u" 行第 " + number(misfill.written.column) + u" 列写入的是" +
         quoted(meant, start) + u"，" + application + u" 中读出的却是" + quoted(misfill.held, start);
}

std::u16string misfillText(const PlaceholderMisfill& misfill, const std::u16string& application) {
  const std::u16string where = storyName(misfill.use.where) + u"中的“" + cut(misfill.use.text, 0) + u"”";
  if (misfill.photo) {
    return where + u"应当只有照片“" + cut(misfill.written, 0) + u"”，" + application + u" 中读出的却是 " +
           number(misfill.pictures) + u" 张图片" + (misfill.held.empty() ? u"" : u"和文字" + quoted(misfill.held, 0));
  }
  if (misfill.left) return where + u"在写入" + quoted(misfill.written, 0) + u"之后仍在" + application + u" 的文档中";
  const std::size_t start = shownFrom(misfill.written, misfill.held);
  return where + u"写入的是" + quoted(misfill.written, start) + u"，" + application + u" 中读出的却是" +
         quoted(misfill.held, start);
}

namespace {

[[noreturn]] void refuse(const CopyRecord& copy, std::u16string_view heldBack,
                         const std::u16string& what, std::u16string_view check) {
  throw CopyMisfilled(u"第 " + number(copy.number) + u" 份（" + cut(copy.name, 0) + u"）" + std::u16string(heldBack) +
                      u"：" + what + u"。请检查模板中的" + std::u16string(check) + u"和名单中的这一行，改正后从第 " +
                      number(copy.number) + u" 个姓名继续");
}

}  // namespace

void requireFilledAsWritten(TqozWord& word, const CopyRecord& copy, const std::vector<word::WrittenCell>& written,
                            std::u16string_view heldBack) {
  const std::vector<Misfill> misfills = misfillsOf(copy.cells, written);
  if (misfills.empty()) return;
  refuse(copy, heldBack, misfillText(misfills.front(), word.applicationName()), u"这个单元格");
}

void requireFilledAsWritten(TqozWord& word, const CopyRecord& copy, const std::vector<word::WrittenCell>& written,
                            const TemplatePlaceholders& placeholders, std::u16string_view heldBack) {
  requireFilledAsWritten(word, copy, written, heldBack);
  if (placeholders.empty()) return;
  const std::vector<PlaceholderMisfill> misfills = placeholders.misfills(copy.fields);
  if (misfills.empty()) return;
  refuse(copy, heldBack, misfillText(misfills.front(), word.applicationName()), u"这个占位符");
}

}  // namespace batch
