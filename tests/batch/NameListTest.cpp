#include "batch/NameList.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

using batch::NameList;

TEST(NameList, LogicalLinesAndTheirCount) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {u"", {}},
      {u"张三", {u"张三"}},
      {u"张三\n", {u"张三"}},
      {u"张三\r\n李四\r\n", {u"张三", u"李四"}},
      {u"张三\r李四", {u"张三", u"李四"}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\n\n", {u"a", u""}},  // only the final line break adds no line
      {u"\n", {u""}},
      {u"a\u2029b", {u"a", u"b"}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
  };
  for (const auto& c : cases) {
    const NameList list(c.text);
    ASSERT_EQ(list.lineCount(), static_cast<int>(c.lines.size())) << base::toUtf8(c.text);
    for (int i = 0; i < list.lineCount(); ++i) EXPECT_EQ(list.line(i), c.lines[i]);
  }
}

TEST(NameList, LongNameIsOneLineAndReadsPastTheEndAreEmpty) {
  const std::u16string longName(10000, u'长');
  const NameList list(longName + u"\n短");
  EXPECT_EQ(list.lineCount(), 2);
  EXPECT_EQ(list.line(0), longName);
  EXPECT_EQ(list.line(2), u"");
  EXPECT_EQ(list.line(500), u"");
  EXPECT_EQ(list.line(-1), u"");
}
