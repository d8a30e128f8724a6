#pragma once
// Runs a program from an argument vector (never a shell) and collects what it wrote.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int pid = -1;
  int exitCode = -1;  // 128 + signal when killed by one
  std::string out;
  std::string err;
};

struct ProgramOptions {
  std::string input = {};                                   // written to its standard input
  std::map<std::string, std::optional<std::string>> environment = {};  // set, or unset when nullopt
  std::optional<std::chrono::milliseconds> interruptAfter = {};  // SIGINT after this long
  std::string interruptWhenOutputHas = {};                  // ...or once its stdout contains this
  std::chrono::milliseconds limit{120'000};            // killed past this
  bool errorOnTerminal = false;                        // standard error is a pseudo-terminal
};

ProgramResult runProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

// soffice.bin processes whose parent is this process.
std::vector<int> officeChildren();
// soffice.bin processes started by the given process, whoever their parent is now.
std::vector<int> officesStartedBy(int pid);

}  // namespace testsupport
