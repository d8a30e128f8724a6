// The error box's caption, taken from the executable's name, and its text; the shell's working folder.

#include "app/form/ErrorBoxText.h"
#include "app/form/ShellTarget.h"

#include <gtest/gtest.h>

#include "base/Utf.h"

TEST(ErrorBoxText, TitleComesFromTheExecutablesName) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\Tools\\PRINT.EXE", u"Print"},
      {u"PrintTool.Beta.EXE", u"Printtool"},
      {u"D:\\批量Print.exe", u"批量print"},
      {u"/usr/bin/BatchPrint", u"Batchprint"},
      {u"C:\\dir.v2\\App.exe", u"App"},
      {u"C:\\ÉCOLE.exe", u"École"},
      {u"C:\\ПЕЧАТЬ.exe", u"Печать"},
      {u"C:\\ŁÓDŹ.exe", u"Łódź"},
      {u"C:\\.hidden", u""},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(form::applicationTitleFor(path), title) << base::toUtf8(path);
  }
}

TEST(ErrorBoxText, FullStopOnlyAfterACharacterAboveIt) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"打印机没有响应。", u"打印机没有响应。."},
      {u"Done.", u"Done."},
      {u"Failed!", u"Failed!"},
      {u"code 5", u"code 5."},
      {u"", u""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(form::errorBoxText(message), text) << base::toUtf8(message);
}

TEST(ShellTarget, WorkingDirectoryIsTheTargetUpToItsLastBackslashOrColon) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\模板\\证书.docx", u"C:\\模板\\"},
      {u"https://batchprint.example.org/", u"https:"},
      {u"https://im.example.org/msgrd?v=3&uin=10000", u"https:"},
      {u"notes.txt", u""},
      {u"D:", u"D:"},
  };
  for (const auto& [target, folder] : cases) {
    EXPECT_EQ(form::shellWorkingDirectory(target), folder) << base::toUtf8(target);
  }
}
