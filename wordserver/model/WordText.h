#pragma once
// Text with Word's marks in the office's text. Word ends a paragraph with "\r" and writes a
// manual line break as "\v" (Shift+Enter); the office reads both as "\n" in its strings, and
// tells them apart only by its paragraphs.

#include <string>
#include <string_view>

#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>

namespace wordserver {

// Fails, with the server's error, for a text the office cannot hold: a control character other
// than a tab and the marks above (its text would be dropped whole, the range left empty), or half
// of a surrogate pair (the office would end).
void requireWordText(std::u16string_view text);

// Replaces what the cursor spans with text as Word puts it: "\r", "\r\n" and "\n" end a
// paragraph, "\v" is a line break. The new text takes the format of what it replaces, and the
// cursor spans it afterwards, in one exchange with the office. For a text requireWordText takes.
void replaceWithWordText(const css::uno::Reference<css::text::XTextCursor>& cursor, std::u16string_view text);
// The same for what a range spans.
void replaceWithWordText(const css::uno::Reference<css::text::XTextRange>& range, std::u16string_view text);

// The range's text as Word reads it: each paragraph's end as "\r" (the last one's not included:
// that mark belongs to what follows), each line break as "\v".
std::u16string wordTextOf(const css::uno::Reference<css::text::XTextRange>& range);

}  // namespace wordserver
