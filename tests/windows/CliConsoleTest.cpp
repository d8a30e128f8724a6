// The Windows start-up's own pieces, called directly: the console's control events, output to a
// console and to a pipe, names typed at a console, the command line and the template's path.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "app/cli/CliOptions.h"
#include "app/cli/windows/Arguments.h"
#include "app/cli/windows/ConsoleControl.h"
#include "app/cli/windows/ConsoleInput.h"
#include "app/cli/windows/ConsoleOutput.h"

using testing::HasSubstr;
using testing::Not;
using namespace std::chrono_literals;

namespace {

// A console of the test's own. Wine's answers console calls only when Wine's desktop was started
// with a display.
struct OwnConsole {
  OwnConsole() {
    FreeConsole();
    AllocConsole();
    DWORD mode = 0;
    answers = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
  }
  ~OwnConsole() { FreeConsole(); }
  bool answers;
};

constexpr const char* kNoDisplay =
    "the console answers no console call: Wine's desktop has no display (run the lane, "
    "scripts/windows-lane.sh, which gives it one)";

// Owns a handle the test opened.
struct Handle {
  HANDLE value;
  explicit Handle(HANDLE h) : value(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

INPUT_RECORD key(wchar_t c, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
  record.Event.KeyEvent.uChar.UnicodeChar = c;
  return record;
}

}  // namespace

TEST(ConsoleControl, CtrlCAsksOnceAndASecondIsLeftToTheSystem) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    cli::ConsoleControl control;
    EXPECT_FALSE(control.stopRequested());
    EXPECT_TRUE(cli::ConsoleControl::handle(event)) << event;
    EXPECT_TRUE(control.stopRequested()) << event;
    EXPECT_FALSE(cli::ConsoleControl::handle(event)) << event;  // the system ends the program at once
  }
}

// Windows ends the program as soon as the handler of a close returns, so the handler waits until
// the run has closed Word and quit it.
TEST(ConsoleControl, ClosingTheConsoleWaitsForTheRunToEnd) {
  for (const DWORD event : {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
    cli::ConsoleControl control;
    auto handled = std::async(std::launch::async, [event] { return cli::ConsoleControl::handle(event); });
    // The handler asks the run to stop, whenever its thread gets to run...
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!control.stopRequested() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(control.stopRequested()) << event;
    // ...and goes on waiting for the run: given a moment to return, it does not.
    EXPECT_EQ(handled.wait_for(300ms), std::future_status::timeout) << event;
    control.runEnded();
    ASSERT_EQ(handled.wait_for(30s), std::future_status::ready) << event;
    EXPECT_TRUE(handled.get()) << event;
  }
}

TEST(ConsoleOutput, AConsoleGetsTheTextItselfWhateverItsCodePage) {
  OwnConsole console;
  ASSERT_TRUE(console.answers) << kNoDisplay;
  Handle screen(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr));
  ASSERT_NE(screen.value, INVALID_HANDLE_VALUE);
  SetConsoleOutputCP(936);
  cli::ConsoleOutput output(screen.value);
  EXPECT_TRUE(output.isTerminal());
  output.write(u"状态：正在打印张三\n状态：完成任务\n");

  const auto row = [&](SHORT y) {
    std::wstring text(40, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen.value, text.data(), static_cast<DWORD>(text.size()), COORD{0, y}, &read);
    text.resize(read);
    return text.substr(0, text.find_last_not_of(L' ') + 1);
  };
  EXPECT_EQ(row(0), wide(u"状态：正在打印张三"));
  EXPECT_EQ(row(1), wide(u"状态：完成任务"));
}

TEST(ConsoleOutput, APipeGetsUtf8WithCrLf) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  const Handle reading(read), writing(write);
  cli::ConsoleOutput output(write);
  EXPECT_FALSE(output.isTerminal());
  output.write(u"状态：完成任务\n");
  char buffer[64];
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(read, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "状态：完成任务\r\n");
}

TEST(ConsoleInput, NamesTypedAtTheConsoleAreReadAsTextUntilCtrlZ) {
  OwnConsole console;
  ASSERT_TRUE(console.answers) << kNoDisplay;
  Handle input(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(input.value, INVALID_HANDLE_VALUE);
  SetConsoleCP(936);
  std::vector<INPUT_RECORD> keys;
  for (const wchar_t c : std::wstring(L"张三\r李四\r\x1a\r后来\r")) {
    keys.push_back(key(c, true));
    keys.push_back(key(c, false));
  }
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input.value, keys.data(), static_cast<DWORD>(keys.size()), &written));
  const auto typed = cli::typedText(input.value);
  ASSERT_TRUE(typed);
  EXPECT_EQ(*typed, u"张三\r\n李四\r\n");
}

TEST(ConsoleInput, AFileOrPipeIsNoConsole) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  const Handle reading(read), writing(write);
  EXPECT_FALSE(cli::typedText(read));
}

TEST(CommandLine, ArgumentsComeAsTheSystemSplitsThem) {
  EXPECT_EQ(
      cli::commandLineArguments(
          LR"("C:\程序\batchprint-cli.exe" --template "D:\证书 2024\模板.docx" --prefix "获奖者：\"甲\"" --row 1)"),
      (std::vector<std::string>{"--template", "D:\\证书 2024\\模板.docx", "--prefix", "获奖者：\"甲\"", "--row", "1"}));
  EXPECT_TRUE(cli::commandLineArguments(L"batchprint-cli.exe").empty());
}

TEST(Usage, NamesOnlyWhatWindowsHas) {
  EXPECT_THAT(cli::kUsage, Not(HasSubstr("BATCHPRINT_PRINTER")));
  EXPECT_THAT(cli::kUsage, Not(HasSubstr("CUPS")));
  EXPECT_THAT(cli::kUsage, HasSubstr("Word"));
}
