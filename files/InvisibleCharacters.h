#pragma once
// Characters that are drawn as nothing, or as a turn of the text's direction: "张三\u202Egpj.pdf"
// shows as "张三fdp.jpg", and "张\u200B三" looks like "张三". The format characters but the joiners
// U+200C and U+200D, which scripts and emoji need; the other default-ignorable code points but the
// variation selectors; the line and paragraph separators U+2028 and U+2029.

namespace files {

bool isInvisible(char32_t c);

}  // namespace files
