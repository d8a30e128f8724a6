#include "base/Utf.h"

#include <gtest/gtest.h>

using base::fromUtf8;
using base::toUtf8;

TEST(Utf, RoundTripsChineseAndCharactersOutsideTheBasicPlane) {
  const std::u16string text = u"状态：正在打印张三 \U0001F600 a";
  EXPECT_EQ(fromUtf8(toUtf8(text)), text);
  EXPECT_EQ(toUtf8(u"完成"), "\xE5\xAE\x8C\xE6\x88\x90");
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  };
  const Case cases[] = {
      {"a\xFF" "b", u"a\uFFFD" "b"},
      {"\xE5\xAE", u"\uFFFD"},                // cut short at the end
      {"\xC0\xAF", u"\uFFFD"},                // overlong
      {"\xED\xA0\x80", u"\uFFFD"},            // an encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // a lone surrogate
}

TEST(Utf, CharactersAreNamedByTheirCodeWithAtLeastFourDigits) {
  EXPECT_EQ(base::codeText(0x0C), u"U+000C");
  EXPECT_EQ(base::codeText(0x200B), u"U+200B");
  EXPECT_EQ(base::codeText(base::codePoint(0xDB40, 0xDC41)), u"U+E0041");
  EXPECT_EQ(base::codeText(0x10FFFF), u"U+10FFFF");
}
