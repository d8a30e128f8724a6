#pragma once
// What the tests of "Word.application" on LibreOffice share: a private folder with copies of the
// fixtures, a PDF folder as the printer, the server registered, and no office left at the end.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "wordauto/automation/ObjectFactory.h"
#include "wordauto/automation/Variant.h"
#include "wordserver/WordServer.h"

namespace wordservertest {

namespace fs = std::filesystem;
using automation::Variant;

inline const fs::path kFixtures = BATCHPRINT_SOURCE_DIR "/tests/fixtures";

inline std::string pdfText(const fs::path& pdf) {
  const auto result = testsupport::runProgram({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

// The line of the page that holds needle.
inline std::string lineWith(const std::string& text, const std::string& needle) {
  const auto at = text.find(needle);
  if (at == std::string::npos) return "(no line with " + needle + ")";
  const auto begin = text.rfind('\n', at);
  const auto end = text.find('\n', at);
  return text.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
}

// A private copy of a fixture and a PDF folder as the current printer.
struct WordServer : testing::Test {
  files::TempFolder folder{"batchprint-test"};
  fs::path templates = folder.path() / "templates";
  fs::path output = folder.path() / "pdf";
  wordserver::WordApplicationServer registration = wordserver::registerWordApplication();
  testsupport::ScopedEnvironment environment;

  WordServer() {
    fs::create_directories(templates);
    environment.set("BATCHPRINT_PRINTER", "pdf:" + output.string());
  }
  ~WordServer() override { EXPECT_TRUE(testsupport::officeChildren().empty()); }

  fs::path copy(const std::string& fixture, const std::string& as = "") {
    const fs::path target = templates / (as.empty() ? fixture : as);
    fs::copy_file(kFixtures / fixture, target);
    return target;
  }
  std::vector<std::string> templateFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(templates)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static Variant cellText(const Variant& app, std::int32_t table, std::int32_t row, std::int32_t column) {
    return app.get(u"ActiveDocument")
        .get(u"Tables")
        .call(u"Item", {{Variant(table)}})
        .call(u"Cell", {{Variant(row), Variant(column)}})
        .get(u"Range")
        .get(u"Text");
  }
};

}  // namespace wordservertest
