// Each copy as a PDF file named after its person, through Word's export, against the recording
// Word: the export call and its file, no print, the folder's names, and the refusals.

#include "batch/PdfFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "base/ScopeExit.h"
#include "base/Utf.h"
#include "batch/CopyCheck.h"
#include "batch/PrintRun.h"
#include "files/NativePath.h"
#include "files/TempFolder.h"
#include "tests/support/FakeWordServer.h"
#include "tests/support/Lines.h"
#include "tests/support/RecordingHost.h"

using automation::Variant;
using testsupport::Lines;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().u8string();
    names.insert(std::string(name.begin(), name.end()));
  }
  return names;
}

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// A folder inside base whose absolute path has length UTF-16 units; its parts are short enough
// for Linux's 255 bytes.
fs::path folderOfLength(const fs::path& base, std::size_t length) {
  std::u16string path = files::pathText(fs::absolute(base));
  EXPECT_LE(path.size() + 2, length);
  while (path.size() < length) {
    std::size_t part = std::min<std::size_t>(50, length - path.size() - 1);
    if (length - path.size() - 1 - part == 1) --part;  // no part of nothing last
    path += static_cast<char16_t>(fs::path::preferred_separator) + std::u16string(part, u'深');
  }
  return files::nativePath(path);
}

struct PdfFiles : testing::Test {
  Lines log;
  fake::FakeWordServer word{log};
  fake::RecordingHost host{log};
  files::TempFolder temp{"batchprint-pdf-files"};
  fs::path folder = temp.path() / "证书 PDF";
  std::vector<std::u16string> exportedTo;

  PdfFiles() {
    host.edit1 = u"证书.docx", host.edit2 = u"1", host.edit3 = u"2";
    word.answer("App.Name", Variant(u"Microsoft Word"));
    word.answer("App.Version", Variant(u"16.0"));
    // As Word does: the whole document written at the name given, the cell's text in it here.
    word.answer("Doc.ExportAsFixedFormat", [this](const fake::Request& request) {
      exportedTo.push_back(request.positional.at(0).asString());
      std::ofstream(files::nativePath(exportedTo.back()), std::ios::binary) << "%PDF " << exportedTo.size();
      return Variant();
    });
  }

  batch::RunOutcome run(batch::PdfFileCopies& copies) {
    return batch::runBatchPrint(host, {.pause = std::chrono::milliseconds(0), .output = &copies});
  }
};

}  // namespace

TEST_F(PdfFiles, EachCopyIsExportedWholeAndNamedAfterItsPersonNeverOverwriting) {
  host.memo = u"张三\na/b\u202Egpj\n张三";
  batch::preparePdfFolder(folder);
  batch::PdfFileCopies first(folder);
  run(first);
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"0001-张三.pdf", "0002-a_bgpj.pdf", "0003-张三.pdf"}));
  EXPECT_EQ(bytesOf(folder / u8"0002-a_bgpj.pdf"), "%PDF 2");
  // Only the file's name is cleaned: the cell has the name as it was given.
  EXPECT_EQ(std::count(log.begin(), log.end(), "put Doc.tables.Item.Cell.Range.Text = str \"a/b\u202Egpj\""), 1);
  // Word wrote each under a name of its own in the folder, asked for PDF, and printed nothing.
  ASSERT_EQ(exportedTo.size(), 3u);
  for (const auto& part : exportedTo) {
    EXPECT_EQ(files::nativePath(part).parent_path(), folder);
    const std::string line = "call Doc.ExportAsFixedFormat(str \"" + base::toUtf8(part) + "\", i4 17)";
    EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
  }
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("PrintOut") != l.npos; }),
            0);

  // A second run into the same folder keeps the first run's files.
  host.memo = u"张三";
  batch::PdfFileCopies second(folder);
  run(second);
  EXPECT_EQ(namesIn(folder),
            (std::set<std::string>{"0001-张三.pdf", "0002-a_bgpj.pdf", "0003-张三.pdf", "0001-张三 (2).pdf"}));
  EXPECT_EQ(bytesOf(folder / u8"0001-张三.pdf"), "%PDF 1");
  EXPECT_EQ(bytesOf(folder / u8"0001-张三 (2).pdf"), "%PDF 4");
  ASSERT_EQ(second.written().size(), 1u);
  EXPECT_EQ(second.written()[0].filename(), fs::path(u8"0001-张三 (2).pdf"));
}

// Word runs in a current folder of its own: the part file is given to it by its whole path.
TEST_F(PdfFiles, AFolderGivenRelativeIsGivenToWordWhole) {
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  const auto back = base::scopeExit([&] { fs::current_path(before); });
  const fs::path relative = files::nativePath(u"证书 PDF");
  host.memo = u"张三";
  batch::preparePdfFolder(relative);
  batch::PdfFileCopies copies(relative);
  run(copies);
  ASSERT_EQ(exportedTo.size(), 1u);
  EXPECT_EQ(files::nativePath(exportedTo[0]).parent_path(), fs::current_path() / relative);
  EXPECT_EQ(namesIn(relative), std::set<std::string>{"0001-张三.pdf"});
}

// A Word that cannot export is refused once the template is open, before the first name.
TEST_F(PdfFiles, ACopyWordHoldsOtherwiseThanWrittenIsNotExported) {
  host.memo = u"张三\n李四";
  // The second copy's cell keeps the first one's name.
  std::u16string cell;
  word.answer("Doc.tables.Item.Cell.Range.Text", [&](const fake::Request& request) {
    if (request.kind == "put" && cell.empty()) cell = request.positional.at(0).asString();
    return request.kind == "put" ? Variant() : Variant(cell + u"\r\a");
  });
  batch::preparePdfFolder(folder);
  batch::PdfFileCopies copies(folder);
  try {
    run(copies);
    ADD_FAILURE() << "the misfilled copy went out";
  } catch (const batch::CopyMisfilled& misfilled) {
    EXPECT_EQ(misfilled.text(),
              u"第 2 份（李四）没有保存为 PDF 文件：第 1 行第 2 列写入的是“李四”，Microsoft Word 中读出的却是“张三”。"
              u"请检查模板中的这个单元格和名单中的这一行，改正后从第 2 个姓名继续");
  }
  EXPECT_EQ(exportedTo.size(), 1u);
  EXPECT_EQ(namesIn(folder), std::set<std::string>{"0001-张三.pdf"});
}

TEST_F(PdfFiles, AWordTooOldToExportIsRefusedBeforeTheFirstName) {
  struct Case {
    const char16_t* version;
    const char16_t* build;
    bool exports;
  };
  for (const Case& c : {Case{u"11.0", u"11.0.8169", false}, Case{u"12.0", u"12.0.4518.1014", false},
                        Case{u"12.0", u"12.0.6425.1000", true}, Case{u"14.0", u"", true}}) {
    SCOPED_TRACE(base::toUtf8(c.version) + " " + base::toUtf8(c.build));
    log.clear();
    exportedTo.clear();
    word.answer("App.Version", Variant(std::u16string(c.version)));
    word.answer("App.Build", Variant(std::u16string(c.build)));
    host.memo = u"张三";
    batch::preparePdfFolder(folder);
    batch::PdfFileCopies copies(folder);
    std::u16string failure;
    try {
      run(copies);
    } catch (const base::Failure& refused) {
      failure = refused.text();
    }
    EXPECT_EQ(exportedTo.size(), c.exports ? 1u : 0u);
    if (c.exports) {
      EXPECT_EQ(failure, u"");
    } else {
      EXPECT_EQ(failure, u"这个 Word（版本 " + std::u16string(c.version) +
                             u"）不能直接保存为 PDF 文件：需要 Word 2007 SP2 或更新的版本。请升级 Word，或改为打印");
      EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("read line"); }), 0)
          << "the names were read";
      EXPECT_EQ(std::count(log.begin(), log.end(), "status 状态：正在打印张三"), 0);
    }
    EXPECT_EQ(word.liveObjects(), 0);
  }
}

TEST_F(PdfFiles, TheFolderIsMadeWhenMissingAndRefusedWhenItIsAFile) {
  batch::preparePdfFolder(folder / "二" / "三");
  EXPECT_TRUE(fs::is_directory(folder / "二" / "三"));
  EXPECT_TRUE(fs::is_empty(folder / "二" / "三")) << "the trial file stayed";
  std::ofstream(temp.path() / "file.pdf") << "x";
  try {
    batch::preparePdfFolder(temp.path() / "file.pdf");
    ADD_FAILURE() << "a file was taken for a folder";
  } catch (const base::Failure& refused) {
    EXPECT_NE(refused.text().find(u"这是一个文件，不是文件夹"), std::u16string::npos) << base::toUtf8(refused.text());
  }
}

// Word saves no file whose path is longer than 255 units, and it writes each copy first as
// ".batchprint-<10 digits>-<10 digits>.part.pdf" in the folder: on Windows a deeper folder is
// refused before Word starts, and in the deepest one a copy's name is cut to Windows' 259 units
// of a whole path. Linux has neither limit.
TEST_F(PdfFiles, AFolderTooDeepForWordIsRefusedAndNamesInTheDeepestAreCutToFit) {
  constexpr std::size_t kDeepest = 255 - 1 - 42;
  host.memo = std::u16string(60, u'名');
  for (const auto& [length, refused] : {std::pair{kDeepest, false}, std::pair{kDeepest + 1, kWindows}}) {
    SCOPED_TRACE(length);
    const fs::path deep = folderOfLength(temp.path(), length);
    exportedTo.clear();
    try {
      batch::preparePdfFolder(deep);
      EXPECT_FALSE(refused) << "not refused";
    } catch (const base::Failure& failure) {
      EXPECT_TRUE(refused) << base::toUtf8(failure.text());
      EXPECT_EQ(failure.text(), u"无法使用 PDF 文件夹“" + files::pathText(deep) +
                                    u"”：路径太长，Word 无法在里面保存文件：请选择一个路径更短的文件夹");
      EXPECT_FALSE(fs::exists(deep)) << "made all the same";
      continue;
    }
    batch::PdfFileCopies copies(deep);
    run(copies);
    const std::u16string name =
        kWindows ? u"0001-" + std::u16string(37, u'名') + u".pdf" : u"0001-" + std::u16string(60, u'名') + u".pdf";
    EXPECT_EQ(namesIn(deep), std::set<std::string>{base::toUtf8(name)});
    ASSERT_EQ(exportedTo.size(), 1u);
    if (kWindows) {
      EXPECT_LE(exportedTo[0].size(), 255u);
      ASSERT_EQ(copies.written().size(), 1u);
      EXPECT_EQ(files::pathText(fs::absolute(copies.written()[0])).size(), 259u);
    }
  }
}
