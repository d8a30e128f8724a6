#pragma once
// A Windows program started from an argument vector, its standard output and error read from
// pipes as they come; killed if it is still running when its owner goes.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wintest {

// The command line that CommandLineToArgvW splits back into args.
std::wstring commandLine(const std::vector<std::wstring>& args);

class ChildProcess {
 public:
  // Started in folder, with input on its standard input; it shares this process's console.
  ChildProcess(const std::vector<std::wstring>& args, const std::filesystem::path& folder,
               const std::string& input = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Its exit code once it has ended, or nothing when it still runs after limit.
  std::optional<DWORD> exitCode(std::chrono::milliseconds limit);
  // Whether its standard output holds text within limit.
  bool outputHas(const std::string& text, std::chrono::milliseconds limit);
  std::string out() const;
  std::string err() const;
  void kill();

  struct Streams;

 private:
  HANDLE process_ = nullptr;
  std::unique_ptr<Streams> streams_;
};

// Waits for condition, checking every 20 ms: whether it held within limit.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition);

}  // namespace wintest
