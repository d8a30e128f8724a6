#include "batch/Placeholders.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

using batch::columnOf;
using batch::PlaceholderScan;
using batch::scanPlaceholders;

TEST(Placeholders, AreFoundWithTheirKeysWhateverBracesTheInputMethodTyped) {
  struct Case {
    std::u16string text;
    PlaceholderScan scan;
  };
  const Case cases[] = {
      {u"兹授予{{姓名}}同志", {.found = {{u"{{姓名}}", u"姓名", 3}}}},
      {u"｛｛姓名｝｝", {.found = {{u"｛｛姓名｝｝", u"姓名", 0}}}},
      {u"{｛1｝}", {.found = {{u"{｛1｝}", u"1", 0}}}},
      {u"{{ 奖项\u3000}}{{2}}", {.found = {{u"{{ 奖项\u3000}}", u"奖项", 0}, {u"{{2}}", u"2", 8}}}},
      {u"{{{1}}}", {.found = {{u"{{1}}", u"1", 1}}}},
      {u"{{}}", {.found = {{u"{{}}", u"", 0}}}},
      // Not closed before the line ends, or another placeholder opens first: reported, not guessed at.
      {u"{{姓名", {.unclosed = {0}}},
      {u"{{姓名\r}}", {.unclosed = {0}}},
      {u"{{姓\v名}}", {.unclosed = {0}}},
      {u"{{姓名}{{2}}", {.found = {{u"{{2}}", u"2", 5}}, .unclosed = {0}}},
      {u"{{a{{b}}", {.found = {{u"{{b}}", u"b", 3}}, .unclosed = {0}}},
      // Single braces are text.
      {u"{1} }} {", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanPlaceholders(c.text), c.scan) << base::toUtf8(c.text);
  }
}

TEST(Placeholders, NameAColumnByItsHeaderElseByItsNumber) {
  const std::vector<std::u16string> header{u"姓名", u" 奖项 ", u"3"};
  struct Case {
    std::u16string key;
    std::vector<std::u16string> header;
    std::size_t columns;
    std::optional<std::size_t> column;
  };
  const Case cases[] = {
      {u"1", {}, 2, 0},       {u"2", {}, 2, 1},         {u"３", {}, 3, 2},        {u"3", {}, 2, std::nullopt},
      {u"0", {}, 2, std::nullopt}, {u"01", {}, 2, 0},   {u"奖项", {}, 3, std::nullopt},
      {u"奖项", header, 3, 1}, {u"姓名", header, 3, 0}, {u"3", header, 3, 2},    {u"1", header, 3, 0},
      // A header of a column that the list does not have names nothing.
      {u"3", header, 2, std::nullopt}, {u"", header, 3, std::nullopt}, {u"9999999", {}, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(columnOf(c.key, c.header, c.columns), c.column) << base::toUtf8(c.key) << " of " << c.columns;
  }
}
