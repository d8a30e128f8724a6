// The error box's caption, taken from the executable's name, and its text; the shell's working
// folder; the PDF folder's default and its text shortened to fit; the further fields' line and
// the preview's field items.

#include "app/form/ErrorBoxText.h"
#include "app/form/FieldMapping.h"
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

TEST(FieldMapping, FurtherFieldsLineGivesUpTheCellsThatDoNotFitForAnEllipsis) {
  // One unit per character: "另有 3 列：" is 7 wide, "第 3 行第 2 列" 10, "、" and "…" 1 each.
  const auto width = [](std::u16string_view text) { return static_cast<int>(text.size()); };
  const std::vector<batch::FieldCell> three = {{3, 2}, {4, 2}, {12, 1}};
  const std::vector<batch::PlaceholderField> given = {{u"{{奖项}}", 2}, {u"{{日期}}", 5}};
  const struct {
    std::vector<batch::FieldCell> further;
    std::vector<batch::PlaceholderField> placeholders;
    int maxWidth;
    std::u16string text;
  } cases[] = {
      {{}, {}, 100, u""},
      {{}, given, 100, u"占位符：{{奖项}}→第 2 列、{{日期}}→第 5 列"},
      {{{3, 2}}, given, 100, u"另有 1 列：第 3 行第 2 列、{{奖项}}→第 2 列、{{日期}}→第 5 列"},
      {{{3, 2}}, given, 30, u"另有 1 列：第 3 行第 2 列、…"},
      {{{3, 2}}, {}, 100, u"另有 1 列：第 3 行第 2 列"},
      {three, {}, 100, u"另有 3 列：第 3 行第 2 列、第 4 行第 2 列、第 12 行第 1 列"},
      {three, {}, 40, u"另有 3 列：第 3 行第 2 列、第 4 行第 2 列、第 12 行第 1 列"},  // exactly
      {three, {}, 39, u"另有 3 列：第 3 行第 2 列、第 4 行第 2 列、…"},
      {three, {}, 19, u"另有 3 列：第 3 行第 2 列、…"},
      {three, {}, 18, u"另有 3 列：…"},
      {{{3, 2}}, {}, 17, u"另有 1 列：第 3 行第 2 列"},
      {{{3, 2}}, {}, 16, u"另有 1 列：…"},
  };
  for (const auto& c : cases) {
    const std::u16string text = form::furtherFieldsText(c.further, c.placeholders, c.maxWidth, width);
    EXPECT_EQ(text, c.text) << c.maxWidth;
    if (c.text.size() > 8) {
      EXPECT_LE(width(text), c.maxWidth) << c.maxWidth;
    }
  }
}

TEST(FieldMapping, FieldItemsShowTheStartOfTheFirstLinesValue) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u"第 3 列"},
      {u"一等奖", u"第 3 列：一等奖"},
      {u"123456789", u"第 3 列：123456789"},
      {u"1234567890", u"第 3 列：12345678…"},
      {u"1234567\U0001F600\U0001F600", u"第 3 列：1234567…"},  // a pair is never cut
  };
  for (const auto& [value, item] : cases) EXPECT_EQ(form::fieldItem(3, value), item) << base::toUtf8(value);
}
