/*
 * Prints PDFs into temporary folders and compares the exact set of names and the bytes found there
 * afterwards. The tests cover how copies are numbered or titled, names already taken, several
 * printers on one folder, failures, a process killed while copying, and file modes. Because whole
 * listings are compared, a leftover partial file fails a test just as a wrong number does. Some
 * tests change state of the whole process, the file size limit, a signal's handling or the umask,
 * and put it back before they go on.
 */
#include "wordserver/printers/PdfFolderPrinter.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "tests/support/Files.h"
#include "wordauto/automation/AutomationError.h"

namespace {

namespace fs = std::filesystem;
using automation::AutomationError;
using files::TempFolder;
using testsupport::readFile;
using testsupport::writeFile;
using wordserver::PdfFolderPrinter;

// A missing folder gives an empty set, also when a parent in its path is a regular file, so
// callers can list a folder that was never made. Hidden entries are included, which is how
// leftover partial copies show up.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Several read blocks long and not one repeated byte, so a copy that stops early or repeats a
// block shows.
std::string sampleContent() {
  std::string content;
  // The unsigned product wraps at 32 bits and its top byte is kept: i = 0, 1, 2 give 0x00, 0x9E,
  // 0x3C. The 200,000 bytes also have to stay above the 100,000 byte limit used in the failure
  // test.
  for (unsigned i = 0; i < 200'000; ++i) content += static_cast<char>((i * 2654435761u) >> 24);
  return content;
}

std::u16string u16(const fs::path& path) { return base::fromUtf8(path.string()); }

TEST(PdfFolderPrinter, NumbersEachStemOnFromTheHighestPresent) {
  struct Case {
    const char* what;
    std::u16string documentName;
    // Files put in the folder beforehand; when empty, the folder itself is not created either, so
    // print has to make it.
    std::vector<std::string> present;
    int prints;
    std::vector<std::string> expected;
  };
  // Only the document's own stem followed by a number of at least four digits counts. In the third
  // case that leaves 证书-0001.pdf alone, so the next copy is 0002 despite the 0040, 0050, 0060,
  // 0070 and 0080 around it.
  const Case cases[] = {
      {"a folder yet to be made", u"证书.docx", {}, 3, {"证书-0001.pdf", "证书-0002.pdf", "证书-0003.pdf"}},
      {"gaps stay unfilled", u"证书.docx", {"证书-0002.pdf", "证书-0007.pdf"}, 2, {"证书-0008.pdf", "证书-0009.pdf"}},
      {"others' names do not count",
       u"证书.docx",
       {"证书-0001.pdf", "奖状-0040.pdf", "证书-abc.pdf", "证书-0050.txt", "证书-001.pdf", "证书-0060-0001.pdf",
        "新证书-0070.pdf", "证书-0080.pdf.bak"},
       1,
       {"证书-0002.pdf"}},
      {"more digits past 9999", u"证书.docx", {"证书-9999.pdf"}, 2, {"证书-10000.pdf", "证书-10001.pdf"}},
      {"only the last extension goes", u"2024 年度.证书.docx", {"证书-0004.pdf"}, 1, {"2024 年度.证书-0001.pdf"}},
      {"a name without extension", u"证书", {"证书-0001.pdf"}, 1, {"证书-0002.pdf"}},
      {"a stem that ends like a number", u"证书-0005.docx", {"证书-0009.pdf"}, 1, {"证书-0005-0001.pdf"}},
      {"no name at all", u"", {}, 1, {"文档-0001.pdf"}},
  };
  const std::string content = sampleContent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp("printers-test");
    const fs::path source = temp.path() / "source.pdf";
    writeFile(source, content);
    const fs::path folder = temp.path() / "PDF 输出" / "第一批";
    if (!c.present.empty()) fs::create_directories(folder);
    // Each old file holds its own name, so an overwritten or swapped one is noticed below.
    for (const auto& name : c.present) writeFile(folder / name, "old " + name);

    PdfFolderPrinter printer(folder);
    for (int i = 0; i < c.prints; ++i) printer.print(source, c.documentName, {});

    std::set<std::string> all(c.present.begin(), c.present.end());
    all.insert(c.expected.begin(), c.expected.end());
    EXPECT_EQ(namesIn(folder), all);
    for (const auto& name : c.present) EXPECT_EQ(readFile(folder / name), "old " + name) << name;
    for (const auto& name : c.expected) EXPECT_TRUE(readFile(folder / name) == content) << name << " is not the PDF";
  }
}

// With a title given, the document name and the four-digit numbering play no part; a second copy
// with the same title gets " (2)" before the extension.
TEST(PdfFolderPrinter, ATitledCopyIsNamedAfterItsTitle) {
  TempFolder temp("printers-test");
  const std::string content = sampleContent();
  const fs::path source = temp.path() / "source.pdf";
  writeFile(source, content);
  const fs::path folder = temp.path() / "out";

  PdfFolderPrinter printer(folder);
  printer.print(source, u"证书.docx", u"0001-张三");
  printer.print(source, u"证书.docx", u"0001-张三");

  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"0001-张三.pdf", "0001-张三 (2).pdf"}));
  for (const auto& name : namesIn(folder)) EXPECT_TRUE(readFile(folder / name) == content) << name << " is not the PDF";
}

// A name counts as taken whatever holds it: 0002 is a directory and 0003 a link whose target does
// not exist. A check that follows links would call 0003 free, so the last expectation makes sure
// that nothing was written through it.
TEST(PdfFolderPrinter, LeavesNamesThatAreTakenAlone) {
  TempFolder temp("printers-test");
  const fs::path source = temp.path() / "source.pdf";
  writeFile(source, "%PDF-1.4 copy");
  const fs::path folder = temp.path() / "out";
  fs::create_directories(folder / "证书-0002.pdf");
  // Writing through this link would make the file it points to.
  fs::create_symlink(temp.path() / "elsewhere.pdf", folder / "证书-0003.pdf");

  PdfFolderPrinter(folder).print(source, u"证书.docx", {});

  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"证书-0002.pdf", "证书-0003.pdf", "证书-0004.pdf"}));
  EXPECT_EQ(readFile(folder / "证书-0004.pdf"), "%PDF-1.4 copy");
  EXPECT_TRUE(fs::is_directory(folder / "证书-0002.pdf"));
  EXPECT_FALSE(fs::exists(temp.path() / "elsewhere.pdf"));
}

TEST(PdfFolderPrinter, PrintersSharingAFolderNeverClash) {
  TempFolder temp("printers-test");
  const std::string content = sampleContent();
  const fs::path source = temp.path() / "source.pdf";
  writeFile(source, content);
  const fs::path folder = temp.path() / "shared";
  constexpr int kPrinters = 4;
  constexpr int kCopies = 25;

  std::vector<std::future<void>> running;
  for (int p = 0; p < kPrinters; ++p) {
    // Each thread has its own printer, so the numbers can only be kept apart through the folder,
    // which does not exist yet when the threads start. The captured locals stay valid because the
    // futures are waited for before the test returns.
    running.push_back(std::async(std::launch::async, [&] {
      PdfFolderPrinter printer(folder);
      for (int i = 0; i < kCopies; ++i) printer.print(source, u"证书.docx", {});
    }));
  }
  // get() also rethrows what a print threw in its thread, so a failed copy ends the test here.
  for (auto& printer : running) printer.get();

  std::set<std::string> expected;
  // 4 printers with 25 copies each must yield 0001 to 0100 with no gap and no duplicate.
  for (int n = 1; n <= kPrinters * kCopies; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.pdf", n);
    expected.insert("证书" + std::string(name));
  }
  EXPECT_EQ(namesIn(folder), expected);
  for (const auto& name : expected) EXPECT_TRUE(readFile(folder / name) == content) << name << " is not the PDF";
}

// Writes past the limit fail with EFBIG, as on a full disk, instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the limit drops, since SIGXFSZ by default ends the process. Only the soft
    // limit is lowered, so the destructor can raise it again without privileges.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so the signal's default action never meets the lowered limit.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

TEST(PdfFolderPrinter, FailuresNameTheFolderAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    fs::path folder;  // under the test's temporary folder
    bool sourceExists;
    std::optional<rlim_t> fileSizeLimit;
    std::u16string expected;  // with {folder} and {source} for the paths
  };
  const Case cases[] = {
      {"a folder that cannot be made", "file.txt/sub", true, std::nullopt, u"无法创建 PDF 文件夹“{folder}”：不是目录"},
      {"an unreadable PDF", "out", false, std::nullopt,
       u"无法写入 PDF 文件夹“{folder}”：无法读取“{source}”：没有那个文件或目录"},
      {"no room for the whole copy", "out", true, 100'000, u"无法写入 PDF 文件夹“{folder}”：文件过大"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp("printers-test");
    writeFile(temp.path() / "file.txt", "not a folder");
    const fs::path source = temp.path() / "source.pdf";
    if (c.sourceExists) writeFile(source, sampleContent());
    const fs::path folder = temp.path() / c.folder;
    std::u16string expected = c.expected;
    // Both placeholders are 8 characters long. Every case must contain {folder}, because replace
    // throws when find returns npos; {source} is optional.
    expected.replace(expected.find(u"{folder}"), 8, u16(folder));
    if (const auto at = expected.find(u"{source}"); at != std::u16string::npos) expected.replace(at, 8, u16(source));

    try {
      // Set after the source is written, which is itself larger than the limit, and declared
      // inside the try so that unwinding lifts the limit before the handler runs.
      std::optional<FileSizeLimit> limit;
      if (c.fileSizeLimit) limit.emplace(*c.fileSizeLimit);
      PdfFolderPrinter(folder).print(source, u"证书.docx", {});
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& error) {
      EXPECT_EQ(base::toUtf8(error.text()), base::toUtf8(expected));
      EXPECT_EQ(error.code(), automation::status::kException);
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{});
  }
}

// A run killed in the middle of a copy: its source is a pipe that the test fills halfway.
TEST(PdfFolderPrinter, CopyOfAKilledRunNeverAppearsNumberedAndGoesWithTheNextPrint) {
  TempFolder temp("printers-test");
  const fs::path folder = temp.path() / "out";
  const fs::path fifo = temp.path() / "source.pdf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string content = sampleContent();
  // Forked before the pipe is opened, so the child holds no writing end of its own. Its open for
  // reading and the parent's open for writing wait for each other.
  const pid_t printing = fork();
  if (printing == 0) {
    try {
      PdfFolderPrinter(folder).print(fifo, u"证书.docx", {});
    } catch (...) {
    }
    // _exit skips destructors and the rest of the test run, so the child cannot delete the
    // temporary folder the parent still uses.
    _exit(1);
  }
  {
    // Stays open until the child is dead: closing it earlier would signal end of file, and half
    // the content would pass for a complete copy.
    std::ofstream half(fifo, std::ios::binary);
    half.write(content.data(), content.size() / 2);
    half.flush();
    // The copy has begun once the part file holds bytes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto partHasBytes = [&] {
      for (const auto& name : namesIn(folder)) {
        if (name.ends_with(".part") && fs::file_size(folder / name) > 0) return true;
      }
      return false;
    };
    while (!partHasBytes() && std::chrono::steady_clock::now() < deadline) usleep(10'000);
    ASSERT_TRUE(partHasBytes());
    kill(printing, SIGKILL);
    // Waits until the child is really gone, so the folder no longer changes when it is listed.
    waitpid(printing, nullptr, 0);
  }
  for (const auto& name : namesIn(folder)) EXPECT_TRUE(name.starts_with(".batchprint-")) << name;

  const fs::path source = temp.path() / "whole.pdf";
  writeFile(source, content);
  PdfFolderPrinter(folder).print(source, u"证书.docx", {});
  // The killed copy took no number, so this one is 0001, and the exact set shows that the old
  // partial file is gone.
  EXPECT_EQ(namesIn(folder), std::set<std::string>{"证书-0001.pdf"});
  EXPECT_TRUE(readFile(folder / "证书-0001.pdf") == content);
}

TEST(PdfFolderPrinter, CopiesTakeTheUsersUmaskLikeAnyFileTheyMake) {
  TempFolder temp("printers-test");
  const fs::path source = temp.path() / "source.pdf";
  writeFile(source, sampleContent());
  // A file created with 0666 under umask 022 ends up as 0644. A copy that kept the 0600 typical of
  // temporary files would fail the check.
  const mode_t saved = umask(022);
  PdfFolderPrinter(temp.path() / "out").print(source, u"证书.docx", {});
  umask(saved);
  struct stat status {};
  ASSERT_EQ(stat((temp.path() / "out" / "证书-0001.pdf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644);
}

}  // namespace
