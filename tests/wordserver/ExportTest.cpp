// Document.ExportAsFixedFormat on LibreOffice: the PDF the document prints as, at the caller's
// path, and nothing of it left in the office's private folder.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Utf.h"
#include "tests/support/Files.h"
#include "tests/wordserver/WordServerFixture.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/ObjectFactory.h"

namespace {

namespace fs = std::filesystem;
using automation::Arguments;
using automation::AutomationError;
using automation::Variant;
using testing::HasSubstr;
using testsupport::readFile;
using testsupport::writeFile;
using wordservertest::lineWith;
using wordservertest::pdfText;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

Variant text(const std::string& path) { return Variant(base::fromUtf8(path)); }

// The office's own temporary folder is made under the test's, where its exported pages are seen.
struct ExportAsFixedFormat : wordservertest::WordServer {
  fs::path temporary = folder.path() / "tmp";
  Variant app;
  Variant document;

  void SetUp() override {
    fs::create_directories(temporary);
    environment.set("TMPDIR", temporary.string());
    app = automation::createObject(u"Word.Application");
    document = app.get(u"Documents").call(u"Open", {{text(copy("table.docx").string())}});
    document.get(u"Tables")
        .call(u"Item", {{Variant(1)}})
        .call(u"Cell", {{Variant(2), Variant(1)}})
        .get(u"Range")
        .put(u"Text", Variant(u"获奖者：张三"));
  }
  void TearDown() override { app.callDropping(u"Quit", {{Variant(0)}}); }

  // What the run's office has left among its exported pages, while it runs.
  std::vector<std::string> officePages() const {
    for (const auto& run : fs::directory_iterator(temporary)) {
      if (run.path().filename().string().starts_with("batchprint-run-")) return namesIn(run.path() / "pages");
    }
    return {"(no run folder)"};
  }
};

TEST_F(ExportAsFixedFormat, WritesThePrintedPdfAtThePathGiven) {
  const fs::path into = folder.path() / "导出 文件";
  fs::create_directories(into);
  const fs::path byPosition = into / "证书 张三.pdf";
  const fs::path byName = into / "证书 #2.pdf";
  writeFile(byPosition, "an older file, replaced as Word replaces it");

  document.callDropping(u"ExportAsFixedFormat", {{text(byPosition.string()), Variant(17)}});
  // The connection's way, with the arguments that make no difference here.
  document.callDropping(u"exportasfixedformat", {{},
                                                 {{u"OutputFileName", text(byName.string())},
                                                  {u"ExportFormat", Variant(17)},
                                                  {u"OpenAfterExport", Variant::boolean(false)},
                                                  {u"OptimizeFor", Variant(0)},
                                                  {u"Range", Variant(0)},
                                                  {u"IncludeDocProps", Variant::boolean(true)},
                                                  {u"CreateBookmarks", Variant(1)},
                                                  {u"UseISO19005_1", Variant::boolean(false)}}});
  document.callDropping(u"PrintOut");

  const std::string printed = pdfText(output / "table-0001.pdf");
  EXPECT_THAT(lineWith(printed, "R2C2"), HasSubstr("获奖者：张三")) << printed;
  for (const fs::path& exported : {byPosition, byName}) {
    EXPECT_THAT(readFile(exported), testing::StartsWith("%PDF-")) << exported;
    EXPECT_EQ(pdfText(exported), printed) << exported;
  }
  EXPECT_EQ(namesIn(into), (std::vector<std::string>{"证书 #2.pdf", "证书 张三.pdf"}));
  EXPECT_EQ(officePages(), std::vector<std::string>{});
}

TEST_F(ExportAsFixedFormat, RefusalsSayWhyAndWriteNothing) {
  const std::string target = (folder.path() / "证书.pdf").string();
  const std::string nowhere = (folder.path() / "没有这个文件夹" / "证书.pdf").string();
  struct Case {
    const char* what;
    Arguments args;
    std::uint32_t status;
    std::u16string text;  // empty: the system's words for the status
  };
  namespace status = automation::status;
  const Case cases[] = {
      {"XPS", {{text(target), Variant(18)}}, status::word::kCommandFailed, u"无法导出为 XPS 文件：只能导出为 PDF"},
      {"opened afterwards",
       {{text(target), Variant(17), Variant::boolean(true)}},
       status::word::kCommandFailed,
       u"无法在导出后打开文件：这里没有可以显示它的程序"},
      {"a part of the document",
       {{text(target)}, {{u"ExportFormat", Variant(17)}, {u"Range", Variant(3)}, {u"From", Variant(1)}}},
       status::word::kCommandFailed,
       u"只能导出整个文档"},
      {"no file name", {{}, {{u"ExportFormat", Variant(17)}}}, status::kParamNotOptional, u""},
      {"a folder that does not exist",
       {{text(nowhere), Variant(17)}},
       status::word::kCommandFailed,
       u"无法导出 PDF 文件“" + base::fromUtf8(nowhere) + u"”：没有那个文件或目录"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      document.callDropping(u"ExportAsFixedFormat", c.args);
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
      EXPECT_EQ(error.code(), c.status);
      if (!c.text.empty()) {
        EXPECT_EQ(base::toUtf8(error.text()), base::toUtf8(c.text));
      }
    }
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(officePages(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
