#pragma once
// Programs started from an argument vector (never a shell), and what the tests ask of processes.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// What a test sees of a program while it runs.
struct RunningProgram {
  int pid = -1;
  std::size_t unreadInput = 0;  // what it has not read yet of what was written to its standard input
};

struct ProgramOptions {
  std::string input = {};                                              // written to its standard input
  std::map<std::string, std::optional<std::string>> environment = {};  // set, or unset when nullopt
  std::function<bool(const RunningProgram&)> interruptWhen = {};       // SIGINT once this holds
  std::string interruptWhenOutputHas = {};                             // ...or once its stdout contains this
  std::vector<int> interruptSignals = {SIGINT};  // sent then, each once the program has taken the one before
  std::chrono::milliseconds limit{120'000};      // killed past this
  bool errorOnTerminal = false;                  // standard error is a pseudo-terminal
  bool inputStaysOpen = false;                   // its standard input ends only with the program, as a terminal's
};

// Runs the program to its end and collects what it wrote.
ProgramResult runProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

// A program left running beside the test, its output appended to a log; it goes with its owner,
// and with the test process even when that crashed.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& log);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }
  bool hasEnded();
  // Waits for its end: true when it exited with status 0.
  bool succeeds();
  // SIGTERM, and SIGKILL when that is not enough within ten seconds.
  void stop();

 private:
  int pid_ = -1;
};

// The state letter of /proc/<pid>/stat ('R', 'S', 'T', 'Z', ...), '?' when there is no such process.
char processState(int pid);
// The signal is caught or blocked (to be waited for), not left to its default action.
bool handlesSignal(int pid, int signal);
// A zombie counts as gone: only its entry in the table is left.
bool processExists(int pid);
bool goneWithin(int pid, std::chrono::milliseconds limit);

// soffice.bin processes whose parent is this process.
std::vector<int> officeChildren();
// soffice.bin processes started by the given process, whoever their parent is now.
std::vector<int> officesStartedBy(int pid);
// Those of them that have taken a connection on their pipe: up, and past the restart a new
// profile asks for, which comes before the office listens.
std::vector<int> connectedOfficesStartedBy(int pid);
// The process holds the file open now (false when it or its file table is out of reach).
bool hasFileOpen(int pid, const std::filesystem::path& file);

}  // namespace testsupport
