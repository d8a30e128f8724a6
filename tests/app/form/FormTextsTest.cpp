// The error box's caption, taken from the executable's name, and its text; the shell's working
// folder; the PDF folder's default and its text shortened to fit.

#include "app/form/ErrorBoxText.h"
#include "app/form/OutputFolder.h"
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

TEST(OutputFolder, DefaultIsBatchPrintInTheDocumentsFolder) {
#ifdef _WIN32
  EXPECT_EQ(form::defaultPdfFolder(u"C:\\Users\\张三\\Documents"), u"C:\\Users\\张三\\Documents\\BatchPrint");
#else
  EXPECT_EQ(form::defaultPdfFolder(u"/home/张三/文档"), u"/home/张三/文档/BatchPrint");
#endif
  EXPECT_EQ(form::defaultPdfFolder(u"D:\\"), u"D:\\BatchPrint");
  EXPECT_EQ(form::defaultPdfFolder(u"/"), u"/BatchPrint");
}

// One unit of width per UTF-16 unit, so that the cases read as counts; "保存到：" takes 4.
TEST(OutputFolder, ShortenedInTheMiddleKeepingBothEndsAndWholeCharacters) {
  const auto units = [](std::u16string_view text) { return static_cast<int>(text.size()); };
  struct Case {
    std::u16string_view text;
    int maxWidth;
    std::u16string_view shown;
  };
  const Case cases[] = {
      {u"/home/a", 11, u"保存到：/home/a"},           // fits as it is
      {u"/home/abc/证书", 11, u"保存到：/ho…/证书"},  // the end gets the odd character
      {u"/home/abc/证书", 10, u"保存到：/h…/证书"},
      {u"a\U0001F600bcde", 9, u"保存到：a…de"},  // the pair would be cut: given up whole
      {u"a\U0001F600bcde", 10, u"保存到：a\U0001F600…de"},
      {u"abcdef", 3, u"保存到：…"},  // nothing fits: only the mark is left
      {u"", 2, u"保存到："},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(form::shortenedInTheMiddle(u"保存到：", c.text, c.maxWidth, units), c.shown)
        << base::toUtf8(c.text) << " in " << c.maxWidth;
  }
}
