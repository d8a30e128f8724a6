#include "wordserver/model/WordText.h"

#include <algorithm>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include "base/Utf.h"
#include "wordauto/automation/AutomationError.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using css::uno::Reference;

namespace {

// Word's marks as the office's insertion takes them: "\r" splits the paragraph there, "\n" is a
// line break, and the inserted text keeps the format of what it replaces.
std::u16string officeText(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    result += c == u'\r' || c == u'\n' ? u'\r' : c == u'\v' ? u'\n' : c;
  }
  return result;
}

using base::isHighSurrogate;
using base::isLowSurrogate;

// Writer names a table's cells by column letters and row number ("B2", "A1.1.1" in a split one).
std::u16string rowOf(const std::u16string& name) {
  const std::size_t digits = name.find_first_of(u"0123456789");
  if (digits == std::u16string::npos) return {};
  return name.substr(digits, name.find(u'.', digits) - digits);
}

// A nested table as Word reads it: each cell's text with its end-of-cell mark, and each row's end
// with a mark of its own.
std::u16string tableText(const Reference<css::text::XTextTable>& table) {
  std::u16string text, row;
  bool first = true;
  for (const rtl::OUString& name : table->getCellNames()) {
    const std::u16string cellName = toU16(name);
    if (!first && rowOf(cellName) != row) text += u"\r\a";
    row = rowOf(cellName);
    first = false;
    const Reference<css::text::XTextRange> cell(table->getCellByName(name), css::uno::UNO_QUERY);
    if (cell.is()) text += wordTextOf(cell) + u"\r\a";
  }
  return first ? text : text + u"\r\a";
}

}  // namespace

void requireWordText(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool mark = c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v';
    std::u16string why;
    if (c < 0x20 && !mark) {
      why = u"控制字符 ";
    } else if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      why = u"不成对的代理项 ";
    } else {
      continue;
    }
    throw automation::AutomationError::serverException(u"文字中有文档不能容纳的" + why + base::codeText(c) + u"（第 " +
                                                           toU16(std::to_string(i + 1)) +
                                                           u" 个字符）：请删去这个字符后再试",
                                                       automation::status::word::kCommandFailed);
  }
}

void replaceWithWordText(const Reference<css::text::XTextCursor>& cursor, std::u16string_view text) {
  cursor->setString(toOU(officeText(text)));
}

void replaceWithWordText(const Reference<css::text::XTextRange>& range, std::u16string_view text) {
  range->setString(toOU(officeText(text)));
}

std::u16string wordTextOf(const Reference<css::text::XTextRange>& range) {
  // One paragraph, no line break: the office's string is Word's, in one exchange.
  std::u16string whole = toU16(range->getString());
  if (whole.find(u'\n') == std::u16string::npos) return whole;
  const Reference<css::container::XEnumerationAccess> paragraphs(range, css::uno::UNO_QUERY);
  if (!paragraphs.is()) return whole;
  std::u16string text;
  bool ended = true;  // the text so far ends with a mark of its own
  bool tables = false;
  const auto elements = paragraphs->createEnumeration();
  while (elements->hasMoreElements()) {
    const css::uno::Any element = elements->nextElement();
    if (const Reference<css::text::XTextTable> table(element, css::uno::UNO_QUERY); table.is()) {
      if (!ended) text += u'\r';
      text += tableText(table);
      ended = true;
      tables = true;
      continue;
    }
    const Reference<css::text::XTextRange> paragraph(element, css::uno::UNO_QUERY);
    if (!paragraph.is()) continue;
    if (!ended) text += u'\r';
    // Inside a paragraph a line feed can only be a line break.
    for (const char16_t c : toU16(paragraph->getString())) text += c == u'\n' ? u'\v' : c;
    ended = false;
  }
  // The office lists the whole paragraphs a range touches. Each mark is one character of its
  // string as of Word's text, so a part of them is where the range starts in its paragraph.
  if (tables || text.size() == whole.size()) return text;
  const Reference<css::text::XParagraphCursor> start(range->getText()->createTextCursorByRange(range->getStart()),
                                                     css::uno::UNO_QUERY_THROW);
  start->gotoStartOfParagraph(true);
  return text.substr(std::min(text.size(), static_cast<std::size_t>(start->getString().getLength())), whole.size());
}

}  // namespace wordserver
