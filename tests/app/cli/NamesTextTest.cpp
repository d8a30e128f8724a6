// The bytes of names files as Chinese Windows, Excel and Linux editors save them, and files that
// are no text. Decoded on each platform by the system's own converter.

#include "app/cli/NamesText.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

using cli::decodeNamesText;
using cli::NotText;

TEST(NamesText, EncodingsAFileMayBeIn) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"UTF-8", "张三\n李四\r\n", u"张三\n李四\r\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF张三\n", u"张三\n"},
      {"ASCII with a tab", "Zhang San\t1\n", u"Zhang San\t1\n"},
      {"empty", "", u""},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", u""},
      {"UTF-16 LE with its mark (Excel's Unicode text)", std::string("\xFF\xFE\x20\x5F\x09\x4E\x0D\x00\x0A\x00", 10),
       u"张三\r\n"},
      {"UTF-16 BE with its mark", std::string("\xFE\xFF\x5F\x20\x4E\x09", 6), u"张三"},
      {"UTF-16 LE, a character beyond the basic plane", std::string("\xFF\xFE\x40\xD8\x00\xDC", 6), u"\U00020000"},
      {"GBK (Notepad's ANSI on Chinese Windows)", "\xD5\xC5\xC8\xFD\r\n\xC0\xEE\xCB\xC4\r\n", u"张三\r\n李四\r\n"},
      {"GBK mixed with ASCII", "No.1 \xCD\xF5\xCE\xE5", u"No.1 王五"},
  };
  for (const auto& c : cases) {
    try {
      EXPECT_EQ(decodeNamesText(c.bytes), c.text) << c.what;
    } catch (const NotText& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
}

TEST(NamesText, RefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string reason;
  };
  const Case cases[] = {
      {"a NUL byte", std::string("张三\0李四", 13), u"第 1 行有控制字符 U+0000"},
      {"UTF-16 without its mark", std::string("a\0b\0", 4), u"第 1 行有控制字符 U+0000"},
      {"a control on the third line", "a\nb\r\n\x01", u"第 3 行有控制字符 U+0001"},
      {"lines ended by CR alone", "a\rb\r\x1B", u"第 3 行有控制字符 U+001B"},
      {"DEL", "a\x7F", u"第 1 行有控制字符 U+007F"},
      {"a C1 control in UTF-8", "a\xC2\x85", u"第 1 行有控制字符 U+0085"},
      {"a form feed", "a\fb", u"第 1 行有控制字符 U+000C"},
      {"a PNG's first bytes", "\x89PNG\r\n\x1A\n", u"第 2 行有控制字符 U+001A"},
      {"a UTF-16 control", std::string("\xFF\xFE\x41\x00\x07\x00", 6), u"第 1 行有控制字符 U+0007"},
      {"GBK cut in the middle of a character", "\xD5\xC5\xC8", u"既不是 UTF-8 也不是 GB18030（GBK）编码的文本"},
      {"neither UTF-8 nor GB18030", "\xD5\xC5\xFF\xFF", u"既不是 UTF-8 也不是 GB18030（GBK）编码的文本"},
      {"a UTF-8 mark before GBK", "\xEF\xBB\xBF\xD5\xC5\xC8\xFD", u"开头标明是 UTF-8，内容却不是有效的 UTF-8"},
      {"UTF-16 of an odd length", std::string("\xFF\xFE\x20\x5F\x09", 5),
       u"开头标明是 UTF-16，内容却不是有效的 UTF-16"},
      {"UTF-16 with half a pair", std::string("\xFF\xFE\x40\xD8\x41\x00", 6),
       u"开头标明是 UTF-16，内容却不是有效的 UTF-16"},
      {"UTF-16 BE with a lone low half", std::string("\xFE\xFF\xDC\x00", 4),
       u"开头标明是 UTF-16，内容却不是有效的 UTF-16"},
  };
  for (const auto& c : cases) {
    try {
      const std::u16string text = decodeNamesText(c.bytes);
      ADD_FAILURE() << c.what << ": accepted as " << base::toUtf8(text);
    } catch (const NotText& e) {
      EXPECT_EQ(e.text(), c.reason) << c.what;
    }
  }
}

// GB18030 beyond GBK; Wine's converter knows GBK only.
TEST(NamesText, FourByteSequencesOfGb18030) {
  EXPECT_EQ(decodeNamesText("\x95\x32\x82\x36\x81\x30\x8A\x32 \xD5\xC5"), u"\U00020000\u00E5 张");
}
