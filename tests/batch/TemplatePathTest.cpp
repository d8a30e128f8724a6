// The template path as Word gets it from either front end.

#include "batch/TemplatePath.h"

#include <gtest/gtest.h>

#include <filesystem>

using batch::templatePathForWord;

#ifdef _WIN32

TEST(TemplatePath, QuotesGoAndRelativePathsAreCompletedFromTheCurrentFolder) {
  const std::wstring current = std::filesystem::current_path().wstring();
  std::u16string folder(current.begin(), current.end());
  if (folder.back() != u'\\') folder += u'\\';
  const std::u16string deep(300, u'长');  // past MAX_PATH
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"模板\\证书.docx", folder + u"模板\\证书.docx"},
      {u".\\a\\..\\证书.docx", folder + u"证书.docx"},
      {u"D:\\证书.docx", u"D:\\证书.docx"},
      {u"D:/模板/证书.docx", u"D:\\模板\\证书.docx"},
      {deep + u".docx", folder + deep + u".docx"},
      // Explorer's "复制为路径"
      {u"\"D:\\证书 2024\\模板.docx\"", u"D:\\证书 2024\\模板.docx"},
      {u"\"模板.docx\"", folder + u"模板.docx"},
      // only one pair, and only around the whole path: what is left is no absolute path
      {u"\"\"D:\\a.docx\"\"", folder + u"\"D:\\a.docx\""},
      {u"\"D:\\a.docx", folder + u"\"D:\\a.docx"},
      {u"\"\"", u""},
      {u"", u""},
  };
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(templatePathForWord(given), expected) << std::filesystem::path(given).string();
  }
}

#else

// A Linux file name may hold double quotes, and the front ends there pass what they were given.
TEST(TemplatePath, StaysAsTypedAwayFromWindows) {
  for (const std::u16string path : {u"\"/tmp/证书.docx\"", u"模板/证书.docx", u""}) {
    EXPECT_EQ(templatePathForWord(path), path);
  }
}

#endif
