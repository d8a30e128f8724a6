#include "batch/TextRules.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

using batch::ConversionError;
using batch::toInteger;
using batch::trimText;
using batch::withFullStop;

TEST(IntegerConversion, AcceptedTexts) {
  struct Case {
    std::u16string text;
    std::int32_t value;
  };
  const Case cases[] = {
      {u"2", 2},           {u" 2", 2},         {u"   -7", -7},       {u"+2", 2},
      {u"$2", 2},          {u"0x2", 2},        {u"0X2", 2},          {u"x2", 2},
      {u"X2", 2},          {u"002", 2},        {u"-0x10", -16},      {u"$FFFFFFFF", -1},
      {u"0xffffffff", -1}, {u"$7FFFFFFF", 2147483647},             {u"$80000000", -2147483647 - 1},
      {u"-$80000000", -2147483647 - 1},        {u"$000000001", 1},   {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},       {u"0000000000002147483647", 2147483647},
      {u"0", 0},           {u"-0", 0},         {u"$aBc", 0xABC},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toInteger(c.text), c.value) << base::toUtf8(c.text);
  }
}

TEST(IntegerConversion, RefusedTexts) {
  const std::u16string refused[] = {
      u"",           u" ",          u"2 ",        u"\t2",       u"2.0",       u"二",
      u"２",          u"+",          u"-",         u"+-2",       u"- 2",       u"$",
      u"0x",         u"$-2",        u"0x-2",      u"00x2",      u"2147483648", u"-2147483649",
      u"99999999999999999999",     u"$123456789", u"0x1FFFFFFFF", u"1e3",    u"$G",        u"2a",
  };
  for (const auto& text : refused) {
    try {
      toInteger(text);
      ADD_FAILURE() << "accepted " << base::toUtf8(text);
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.text(), u"''" + text + u"'' is not a valid integer value");
    }
  }
}

TEST(IntegerConversion, EmptyBoxMessageStartsWithFourApostrophes) {
  try {
    toInteger(u"");
    FAIL();
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.text(), u"'''' is not a valid integer value");
    EXPECT_EQ(withFullStop(e.text()), u"'''' is not a valid integer value.");
  }
}

TEST(Trimming, RemovesControlsAndSpacesOnlyAtBothEnds) {
  struct Case {
    std::u16string text;
    std::u16string trimmed;
  };
  const Case cases[] = {
      {u"  张三\t\r\n", u"张三"},
      {u"\x01\x1f 李 四 \x7f", u"李 四 \x7f"},  // DEL is above U+0020
      {u"\u3000王五\u3000", u"\u3000王五\u3000"},
      {u"\u00A0赵六\u00A0", u"\u00A0赵六\u00A0"},
      {u" \t \r\n", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(trimText(c.text), c.trimmed) << base::toUtf8(c.text);
}

TEST(Names, ALineOfOnlyWhiteSpaceIsBlankAndSpacesAroundANameStay) {
  struct Case {
    std::u16string line;
    std::u16string name;
  };
  const Case cases[] = {
      {u"  张三\t", u"张三"},
      {u"\u3000\u3000", u""},
      {u"\u00A0", u""},
      {u" \u3000\t\u00A0\r", u""},
      // every other space separator
      {u"\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u202F\u205F", u""},
      {u"\u3000王五\u3000", u"\u3000王五\u3000"},
      {u"\u00A0赵六", u"\u00A0赵六"},
      {u"李\u3000四", u"李\u3000四"},
      // not space separators: a zero-width space, a byte-order mark, a line separator
      {u"\u200B", u"\u200B"},
      {u"\uFEFF", u"\uFEFF"},
      {u"\u2028", u"\u2028"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(batch::nameOf(c.line), c.name) << base::toUtf8(c.line);
}

TEST(FullStop, AddedOnlyAfterCharactersAboveTheFullStop) {
  struct Case {
    std::u16string message;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"Word error", u"Word error."},
      {u"无法打开模板文件", u"无法打开模板文件."},
      {u"already.", u"already."},
      {u"ends with -", u"ends with -"},
      {u"ProgID: \"Word.application\"", u"ProgID: \"Word.application\""},
      {u"ends with /", u"ends with /."},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(withFullStop(c.message), c.shown) << base::toUtf8(c.message);
}
