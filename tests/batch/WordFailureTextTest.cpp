#include "batch/WordFailureText.h"

#include <gtest/gtest.h>

using batch::withoutPath;

TEST(WordFailureText, ThePathGoesFromWordsDescriptionWithWhatHeldIt) {
  const std::u16string path = u"C:\\模板\\证书.docx";
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Sorry, we couldn't find your file. Was it moved, renamed, or deleted?\n(" + path + u")",
       u"Sorry, we couldn't find your file. Was it moved, renamed, or deleted?"},
      {u"无法打开“" + path + u"”，文件已损坏", u"无法打开，文件已损坏"},
      {u"文件 " + path + u" 不存在", u"文件  不存在"},
      {u"此文件不存在", u"此文件不存在"},
      // nothing left but the path: the description stays whole
      {u"(" + path + u")", u"(" + path + u")"},
  };
  for (const auto& [description, expected] : cases) EXPECT_EQ(withoutPath(description, path), expected);
  EXPECT_EQ(withoutPath(u"a (b)", u""), u"a (b)");
}
