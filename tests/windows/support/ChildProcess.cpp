#include "tests/windows/support/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace wintest {

namespace {

// One end of an anonymous pipe.
struct PipeEnd {
  HANDLE handle = nullptr;
  PipeEnd() = default;
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  ~PipeEnd() { close(); }
  void close() {
    if (handle) CloseHandle(handle);
    handle = nullptr;
  }
};

// A pipe whose end on the child's side is inherited and the other one is not.
void makePipe(PipeEnd& read, PipeEnd& write, bool childReads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(&read.handle, &write.handle, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
  SetHandleInformation(childReads ? write.handle : read.handle, HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

// The pipes are read until the program has ended and they are empty, not until they close:
// helpers that Wine starts for the program (the desktop process, with its first window) inherit
// them and keep them open long after.
struct ChildProcess::Streams {
  mutable std::mutex mutex;
  std::string out, err;
  std::atomic<bool> ended{false};
  std::thread outReader, errReader;

  void read(HANDLE pipe, std::string Streams::*target) {
    char buffer[4096];
    for (;;) {
      // Taken before the look: a program that had ended by then has all it wrote in the pipe.
      // Taken after, it could have written its last words between the look and its end.
      const bool endedBefore = ended;
      DWORD available = 0, got = 0;
      if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
        // Every writer is gone; Wine may say so while the pipe still holds their last words.
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
          const std::lock_guard lock(mutex);
          (this->*target).append(buffer, got);
        }
        break;
      }
      if (available > 0) {
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr)) break;
        const std::lock_guard lock(mutex);
        (this->*target).append(buffer, got);
      } else if (endedBefore) {
        break;  // what it wrote before it ended has all been read
      } else {
        Sleep(10);
      }
    }
    CloseHandle(pipe);
  }
  void finish() {
    ended = true;
    if (outReader.joinable()) outReader.join();
    if (errReader.joinable()) errReader.join();
  }
};

std::wstring commandLine(const std::vector<std::wstring>& args) {
  std::wstring line;
  for (const auto& arg : args) {
    if (!line.empty()) line += L' ';
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, L'\\');  // before the closing quote
    line += L'"';
  }
  return line;
}

ChildProcess::ChildProcess(const std::vector<std::wstring>& args, const std::filesystem::path& folder,
                           const std::string& input)
    : streams_(std::make_unique<Streams>()) {
  PipeEnd inRead, inWrite, outRead, outWrite, errRead, errWrite;
  makePipe(inRead, inWrite, true);
  makePipe(outRead, outWrite, false);
  makePipe(errRead, errWrite, false);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead.handle;
  startup.hStdOutput = outWrite.handle;
  startup.hStdError = errWrite.handle;
  PROCESS_INFORMATION info{};
  std::wstring line = commandLine(args);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.wstring().c_str(), &startup,
                      &info)) {
    throw std::runtime_error("CreateProcessW failed: " + std::to_string(GetLastError()));
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  inRead.close(), outWrite.close(), errWrite.close();

  DWORD written = 0;
  if (!input.empty()) WriteFile(inWrite.handle, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  inWrite.close();

  streams_->outReader =
      std::thread(&Streams::read, streams_.get(), std::exchange(outRead.handle, nullptr), &Streams::out);
  streams_->errReader =
      std::thread(&Streams::read, streams_.get(), std::exchange(errRead.handle, nullptr), &Streams::err);
}

ChildProcess::~ChildProcess() {
  kill();
  WaitForSingleObject(process_, 10'000);
  streams_->finish();
  CloseHandle(process_);
}

std::optional<DWORD> ChildProcess::exitCode(std::chrono::milliseconds limit) {
  if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  streams_->finish();
  return code;
}

bool ChildProcess::outputHas(const std::string& text, std::chrono::milliseconds limit) {
  return within(limit, [&] { return out().find(text) != std::string::npos; });
}

std::string ChildProcess::out() const {
  const std::lock_guard lock(streams_->mutex);
  return streams_->out;
}

std::string ChildProcess::err() const {
  const std::lock_guard lock(streams_->mutex);
  return streams_->err;
}

void ChildProcess::kill() {
  DWORD code = 0;
  if (GetExitCodeProcess(process_, &code) && code == STILL_ACTIVE) TerminateProcess(process_, 137);
}

bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace wintest
