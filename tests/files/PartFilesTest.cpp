// publishCopy and the part files on disk, on Linux and under Wine alike.

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf.h"
#include "files/CopyFileNames.h"
#include "files/TempFolder.h"
#include "tests/support/Files.h"

#ifdef _WIN32
#include <windows.h>

#include "base/WideText.h"
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using files::TempFolder;
using testsupport::readFile;
using testsupport::writeFile;

// Made here without the code under test, so that a wrong conversion there shows.
#ifdef _WIN32
fs::path pathOf(const std::u16string& name) { return fs::path(base::wide(name)); }
std::u16string nameOf(const fs::path& path) { return base::utf16(path.filename().native()); }
std::uint64_t thisProcess() { return GetCurrentProcessId(); }
constexpr int kNotFound = ERROR_FILE_NOT_FOUND;
#else
fs::path pathOf(const std::u16string& name) { return fs::path(base::toUtf8(name)); }
std::u16string nameOf(const fs::path& path) { return base::fromUtf8(path.filename().native()); }
std::uint64_t thisProcess() { return getpid(); }
constexpr int kNotFound = ENOENT;
#endif

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(base::toUtf8(nameOf(entry.path())));
  return names;
}

// The id of a process that has ended and been waited for.
std::uint64_t goneProcess() {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests --gtest_filter=-*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "CreateProcessW: " << GetLastError();
    return 0;
  }
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60'000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return process.dwProcessId;
#else
  const pid_t child = fork();
  if (child == 0) _exit(0);
  EXPECT_EQ(waitpid(child, nullptr, 0), child);
  return static_cast<std::uint64_t>(child);
#endif
}

TEST(PublishCopy, TakesTheFirstFreeNameAndLeavesTakenOnesAlone) {
  TempFolder temp("files-test");
  const fs::path folder = temp.path();
  writeFile(folder / pathOf(u"0001-张三𠀋.pdf"), "old");
  fs::create_directory(folder / pathOf(u"0001-张三𠀋 (2).pdf"));
  const fs::path finished = folder / "finished.tmp";
  writeFile(finished, "new");

  const fs::path published = files::publishCopy(finished, u"0001-张三𠀋", u".pdf");

  EXPECT_EQ(published, folder / pathOf(u"0001-张三𠀋 (3).pdf"));
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"0001-张三𠀋.pdf", "0001-张三𠀋 (2).pdf", "0001-张三𠀋 (3).pdf"}));
  EXPECT_EQ(readFile(folder / pathOf(u"0001-张三𠀋.pdf")), "old");
  EXPECT_EQ(readFile(published), "new");
}

// Each publisher's copy keeps its own bytes under its own name: none replaced another's, nor
// the file that was there first.
TEST(PublishCopy, CopiesPublishedAtOnceNeverReplaceOneAnother) {
  TempFolder temp("files-test");
  const fs::path folder = temp.path();
  writeFile(folder / pathOf(u"0001-张三.pdf"), "old");
  constexpr int kPublishers = 4;
  constexpr int kCopies = 10;

  std::vector<std::future<void>> publishing;
  for (int p = 0; p < kPublishers; ++p) {
    publishing.push_back(std::async(std::launch::async, [&, p] {
      for (int i = 0; i < kCopies; ++i) {
        const std::string content = "copy " + std::to_string(p) + "." + std::to_string(i);
        const fs::path finished = folder / (content + ".tmp");
        writeFile(finished, content);
        files::publishCopy(finished, u"0001-张三", u".pdf");
      }
    }));
  }
  for (auto& publisher : publishing) publisher.get();

  std::set<std::string> expectedNames{"0001-张三.pdf"};
  for (int k = 2; k <= kPublishers * kCopies + 1; ++k)
    expectedNames.insert("0001-张三 (" + std::to_string(k) + ").pdf");
  EXPECT_EQ(namesIn(folder), expectedNames);
  std::set<std::string> contents;
  for (const auto& name : expectedNames) contents.insert(readFile(folder / pathOf(base::fromUtf8(name))));
  EXPECT_EQ(contents.size(), expectedNames.size());
  EXPECT_TRUE(contents.contains("old"));
}

TEST(PublishCopy, AFinishedFileThatIsNotThereSaysSo) {
  TempFolder temp("files-test");
  try {
    files::publishCopy(temp.path() / "missing.tmp", u"0001-张三", u".pdf");
    ADD_FAILURE() << "no error";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(error.code().value(), kNotFound);
    EXPECT_EQ(error.path1(), temp.path() / "missing.tmp");
  }
  EXPECT_EQ(namesIn(temp.path()), std::set<std::string>{});
}

TEST(PartFiles, EachIsANewEmptyFileOfThisProcessThatAnotherProgramCanWrite) {
  TempFolder temp("files-test");
#ifndef _WIN32
  const mode_t saved = umask(027);
#endif
  const fs::path first = files::createPartFile(temp.path(), u".docx");
  const fs::path second = files::createPartFile(temp.path(), u"");
#ifndef _WIN32
  umask(saved);
  struct stat status {};
  ASSERT_EQ(stat(first.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640);
#endif

  const std::string mark = ".batchprint-" + std::to_string(thisProcess()) + "-";
  EXPECT_EQ(first.parent_path(), temp.path());
  EXPECT_TRUE(first.filename().string().starts_with(mark) && first.filename().string().ends_with(".part.docx"))
      << first;
  EXPECT_TRUE(second.filename().string().starts_with(mark) && second.filename().string().ends_with(".part")) << second;
  EXPECT_EQ(fs::file_size(first), 0u);
  // Closed already: on Windows an open one would refuse a writer.
  writeFile(first, "written by Word");
  EXPECT_EQ(readFile(first), "written by Word");
  EXPECT_EQ(namesIn(temp.path()).size(), 2u);

  EXPECT_THROW(files::createPartFile(temp.path() / "missing", u".docx"), fs::filesystem_error);
}

TEST(PartFiles, OnlyThoseOfProcessesThatAreGoneAreRemoved) {
  TempFolder temp("files-test");
  const fs::path folder = temp.path();
  const std::string gone = std::to_string(goneProcess());
  const fs::path own = files::createPartFile(folder, u".pdf");
  enum Kind { kFile, kFolder };
  const std::map<std::string, std::pair<Kind, bool>> entries = {
      // name: kind, whether it goes
      {".batchprint-" + gone + "-1.part", {kFile, true}},    {".batchprint-" + gone + "-2.part.pdf", {kFile, true}},
      {".batchprint-" + gone + "-3.part", {kFolder, false}}, {".batchprint-" + gone + "-x.part", {kFile, false}},
      {".batchprint-" + gone + ".part", {kFile, false}},     {"batchprint-" + gone + "-4.part", {kFile, false}},
      {".batchprint-" + gone + "-5.pdf", {kFile, false}},    {"0001-张三.pdf", {kFile, false}},
  };
  for (const auto& [name, what] : entries) {
    if (what.first == kFile) {
      writeFile(folder / pathOf(base::fromUtf8(name)), "bytes");
    } else {
      fs::create_directory(folder / name);
    }
  }
  std::set<std::string> staying{base::toUtf8(nameOf(own))};
  for (const auto& [name, what] : entries) {
    if (!what.second) staying.insert(name);
  }
#ifndef _WIN32
  // Another user's part stays even when its process is gone; only root can make one here.
  if (geteuid() == 0) {
    const std::string others = ".batchprint-" + gone + "-6.part";
    writeFile(folder / others, "theirs");
    ASSERT_EQ(chown((folder / others).c_str(), 65534, 65534), 0);
    staying.insert(others);
  }
#endif

  files::removeDeadPartFiles(folder);

  EXPECT_EQ(namesIn(folder), staying);
}

}  // namespace
