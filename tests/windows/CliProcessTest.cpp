// batchprint-cli.exe as a user runs it, against a recording "Word.application" that is a local
// server process of its own, as Word is: the program, the server and this test are three
// processes, and every request crosses COM's marshalling.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "Lines.h"
#include "RecordingServer.h"
#include "files/TempFolder.h"

using testing::HasSubstr;
using testsupport::Lines;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path besideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(self).parent_path() / name;
}

std::string utf8(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// An event the test sets to stop the server; named after this process and the test.
class StopEvent {
 public:
  StopEvent()
      : name_(L"BatchPrintRecordingWord-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(next_++)) {
    handle_ = CreateEventW(nullptr, TRUE, FALSE, name_.c_str());
  }
  ~StopEvent() { CloseHandle(handle_); }
  StopEvent(const StopEvent&) = delete;
  StopEvent& operator=(const StopEvent&) = delete;
  const std::wstring& name() const { return name_; }
  void set() { SetEvent(handle_); }

 private:
  static inline int next_ = 0;
  std::wstring name_;
  HANDLE handle_;
};

std::string get(const std::string& path) { return path + " METHOD|PROPERTYGET [] -> result"; }
const std::string kPrint = "Doc.PrintOut METHOD [Background:=bool 0] -> result";
std::string put(const std::string& path, const std::string& value) {
  return path + " PROPERTYPUT [DISPID_PROPERTYPUT:=" + value + "]";
}

struct CliProcess : testing::Test {
  files::TempFolder folder{"batchprint-cli-process"};
  fs::path log = folder.path() / "word.log";
  StopEvent stop;
  wintest::ProgIdRegistration registration{
      L"Word.application", wintest::kLocalServerClsid,
      wintest::commandLine({besideThisProgram(BATCHPRINT_RECORDING_SERVER).wstring(), log.wstring(), stop.name()})};

  CliProcess() {
    fs::create_directory(folder.path() / L"模板");
    std::ofstream(folder.path() / L"名单.txt", std::ios::binary) << "\xEF\xBB\xBF张三\r\n\r\n 李四 \r\n";
  }
  ~CliProcess() override {
    stop.set();
    if (fs::exists(log)) serverEnd();  // started: let it go before its registration does
  }

  std::unique_ptr<wintest::ChildProcess> startCli(const std::vector<std::wstring>& args) {
    std::vector<std::wstring> line = {besideThisProgram(BATCHPRINT_CLI).wstring()};
    line.insert(line.end(), args.begin(), args.end());
    return std::make_unique<wintest::ChildProcess>(line, folder.path());
  }
  Lines serverLog() const {
    std::ifstream in(log, std::ios::binary);
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool serverLogHas(const std::string& line, std::chrono::milliseconds limit = 20s) const {
    return wintest::within(limit, [&] {
      const auto lines = serverLog();
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  }
  // The server's last line once it has ended, or "(still running)".
  std::string serverEnd(std::chrono::milliseconds limit = 20s) const {
    std::string last = "(still running)";
    wintest::within(limit, [&] {
      const auto lines = serverLog();
      if (lines.empty() || (!lines.back().starts_with("end:") && !lines.back().starts_with("stopped:"))) return false;
      last = lines.back();
      return true;
    });
    return last;
  }
};

// The names file and the template are named in Chinese and given relative to the program's
// working folder.
const std::vector<std::wstring> kArguments = {L"--template", L"模板\\证书.docx", L"--row",    L"2",       L"--column",
                                              L"3",          L"--prefix",        L"获奖者：", L"--names", L"名单.txt"};

// One name's turn as the server sees it. Across processes every request carries a result
// VARIANT: COM's marshalling always passes one.
Lines turn(const std::string& name) {
  return {get("Doc.tables"),
          "Doc.tables.Item METHOD [i4& 1] -> result",
          "Doc.tables.Item.Cell METHOD [i4& 3, i4& 2] -> result",  // Cell(2, 3), last argument first
          get("Doc.tables.Item.Cell.Range"),
          put("Doc.tables.Item.Cell.Range.Text", "str \"获奖者：" + name + "\"") + " -> result",
          kPrint};
}

const Lines kClosing = {"Doc.Close METHOD [i4 0] -> result", get("App.documents"), get("App.documents.Count"),
                        "App.quit METHOD [i4 0] -> result", "end: no live objects"};

}  // namespace

TEST_F(CliProcess, PrintsEveryNameThroughWordInItsOwnProcess) {
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"0"});
  const auto cli = startCli(args);
  const auto code = cli->exitCode(60s);
  ASSERT_TRUE(code) << "still running, having written " << cli->out() << cli->err() << "; the server saw "
                    << testing::PrintToString(serverLog());
  EXPECT_EQ(*code, 0u) << cli->err();
  // Standard output is a pipe here: UTF-8 bytes, lines ending in CR LF.
  EXPECT_EQ(cli->out(), "状态：正在打印张三\r\n状态：正在打印李四\r\n状态：完成任务\r\n");
  EXPECT_EQ(cli->err(), "");  // no progress lines where no one watches

  EXPECT_EQ(serverEnd(), "end: no live objects");
  const std::string templatePath = utf8(folder.path() / L"模板" / L"证书.docx");
  EXPECT_EQ(serverLog(), (Lines{put("App.visible", "bool -1") + " -> result",
                                put("App.AutomationSecurity", "i4 3") + " -> result", get("App.documents"),
                                "App.documents.open METHOD [ConfirmConversions:=bool 0, AddToRecentFiles:=bool 0, "
                                "ReadOnly:=bool -1, str \"" +
                                    templatePath + "\"] -> result"} +
                          turn("张三") + turn("李四") + kClosing));
}

// The program killed while it pauses after the first name: the server hears nothing more, and
// Word keeps the template open. Opened read-only, the template cannot be saved over from there.
TEST_F(CliProcess, ClientKilledMidRunLeavesTheServerHoldingTheReadOnlyTemplate) {
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"60"});
  const auto cli = startCli(args);
  ASSERT_TRUE(serverLogHas(kPrint));
  cli->kill();
  ASSERT_TRUE(cli->exitCode(30s));
  const Lines seen = serverLog();
  EXPECT_THAT(seen.at(3), HasSubstr("ReadOnly:=bool -1"));
  stop.set();
  const std::string end = "stopped: 2 live objects: App, Doc";
  EXPECT_EQ(serverEnd(), end);
  // From the kill to its end the server heard nothing more: no close, no quit, no release.
  EXPECT_EQ(serverLog(), seen + Lines{end});
}

TEST_F(CliProcess, CtrlCStopsAfterTheCurrentNameAndClosesAndQuitsWord) {
  // A console of this test's own, which the program shares: Ctrl+C goes to every process on it.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  auto args = kArguments;
  args.insert(args.end(), {L"--pause", L"60"});
  const auto cli = startCli(args);
  ASSERT_TRUE(serverLogHas(kPrint));
  ASSERT_TRUE(cli->outputHas("状态：正在打印张三\r\n", 10s));
  // Only now: a process started while this one ignores Ctrl+C would ignore it too.
  SetConsoleCtrlHandler(nullptr, TRUE);
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();

  const auto code = cli->exitCode(30s);
  SetConsoleCtrlHandler(nullptr, FALSE);
  ASSERT_TRUE(code) << "still running";
  EXPECT_EQ(*code, 130u);
  EXPECT_EQ(cli->out(), "状态：正在打印张三\r\n状态：已停止，打印了 1 份\r\n");
  EXPECT_EQ(cli->err(), "已中断：其余姓名没有打印。\r\n");
  EXPECT_EQ(serverEnd(), "end: no live objects");
  const Lines log = serverLog();
  ASSERT_GE(log.size(), kClosing.size());
  EXPECT_EQ(Lines(log.end() - static_cast<long>(kClosing.size()), log.end()), kClosing);
  EXPECT_EQ(std::count(log.begin(), log.end(), kPrint), 1);
}

// What Explorer shows of the program: its icon, and the version record; the manifest keeps it
// from asking for elevation.
TEST(CliProgram, CarriesTheIconManifestAndVersionRecord) {
  const std::wstring path = besideThisProgram(BATCHPRINT_CLI).wstring();
  const HMODULE program =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(FindResourceW(program, L"MAINICON", MAKEINTRESOURCEW(14)), nullptr);          // RT_GROUP_ICON
  EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);  // RT_MANIFEST
  FreeLibrary(program);

  DWORD ignored = 0;
  std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(record.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()), record.data()));
  void* found = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(record.data(), L"\\StringFileInfo\\080403A8\\FileVersion", &found, &size));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(found)), L"1.0.0.0");
}
