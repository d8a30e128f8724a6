#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

namespace testsupport {

namespace {

// The mask of the /proc/<pid>/status line that starts with the field, e.g. "ShdPnd:".
unsigned long long signalMask(int pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stoull(line.substr(field.size()), nullptr, 16);
  }
  return 0;
}

bool hasSignal(unsigned long long mask, int signal) { return mask & (1ULL << (signal - 1)); }

// Until the process has taken the signal, which then no longer waits to be delivered.
void awaitTaken(int pid, int signal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (processExists(pid) && std::chrono::steady_clock::now() < deadline &&
         (hasSignal(signalMask(pid, "ShdPnd:"), signal) || hasSignal(signalMask(pid, "SigPnd:"), signal))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC)) throw std::runtime_error("pipe");
  if (options.errorOnTerminal) {
    // err[0] is the terminal's master side, err[1] the side the program writes to.
    if (openpty(&err[0], &err[1], nullptr, nullptr, nullptr)) throw std::runtime_error("openpty");
    fcntl(err[0], F_SETFD, FD_CLOEXEC);
    fcntl(err[1], F_SETFD, FD_CLOEXEC);
  } else if (pipe2(err, O_CLOEXEC)) {
    throw std::runtime_error("pipe");
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
    for (const auto& [name, value] : options.environment) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    execv(args[0], args.data());
    _exit(127);
  }
  close(in[0]), close(out[1]), close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  (void)!write(in[1], options.input.data(), options.input.size());
  if (!options.inputStaysOpen) close(in[1]);

  ProgramResult result;
  result.pid = pid;
  const auto start = std::chrono::steady_clock::now();
  bool interrupted = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto interruptNow = [&] {
      if (!options.interruptWhenOutputHas.empty() &&
          result.out.find(options.interruptWhenOutputHas) != std::string::npos) {
        return true;
      }
      if (!options.interruptWhen) return false;
      int unread = 0;
      if (options.inputStaysOpen) ioctl(in[1], FIONREAD, &unread);
      return options.interruptWhen({.pid = pid, .unreadInput = static_cast<std::size_t>(unread)});
    };
    if (!interrupted && interruptNow()) {
      for (std::size_t i = 0; i < options.interruptSignals.size(); ++i) {
        // Two of the same kind would merge into one while pending.
        if (i > 0) awaitTaken(pid, options.interruptSignals[i - 1]);
        kill(pid, options.interruptSignals[i]);
      }
      interrupted = true;
    }
    if (elapsed > options.limit) kill(pid, SIGKILL);
    if (poll(fds, 2, 50) < 0) break;
    for (auto& fd : fds) {
      if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fd.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd.fd);
        fd.fd = -1;
        --open;
      } else {
        (fd.fd == out[0] ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (options.inputStaysOpen) close(in[1]);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) stop();
}

bool ChildProcess::hasEnded() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

bool ChildProcess::succeeds() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChildProcess::stop() {
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
}

char processState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '?';
  // pid (comm) state ...; comm may hold spaces and brackets, so read from the last ')'
  const auto close = line.rfind(')');
  char state = '?';
  if (close != std::string::npos) std::sscanf(line.c_str() + close + 1, " %c", &state);
  return state;
}

bool handlesSignal(int pid, int signal) {
  return hasSignal(signalMask(pid, "SigCgt:") | signalMask(pid, "SigBlk:"), signal);
}

bool processExists(int pid) {
  const char state = processState(pid);
  return state != '?' && state != 'Z';
}

bool goneWithin(int pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (processExists(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<int> officeChildren() {
  std::vector<int> pids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...; comm may hold spaces, so read from the last ')'
    const auto close = line.rfind(')');
    const auto open = line.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    const std::string comm = line.substr(open + 1, close - open - 1);
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
    if (comm == "soffice.bin" && state != 'Z' && ppid == getpid()) pids.push_back(std::stoi(name));
  }
  return pids;
}

}  // namespace testsupport

namespace testsupport {

namespace {

// The whole of a file under /proc; empty when its process ended meanwhile, which a stream would
// report by throwing.
std::string procFile(const std::filesystem::path& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

}  // namespace

// The office's pipe is named after the process that started it.
std::vector<int> officesStartedBy(int pid) {
  std::vector<int> pids;
  const std::string mark = "name=batchprint-" + std::to_string(pid) + "-";
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (procFile(entry.path() / "cmdline").find(mark) != std::string::npos) pids.push_back(std::stoi(name));
  }
  return pids;
}

std::vector<int> connectedOfficesStartedBy(int pid) {
  // In /proc/net/unix (Num RefCount Protocol Flags Type St Inode Path) an accepted connection is
  // a connected socket (St 03) bound to the listener's path.
  const std::string mark = "_batchprint-" + std::to_string(pid) + "-";
  std::vector<std::string> accepted;
  std::ifstream listing("/proc/net/unix");
  std::string line;
  std::getline(listing, line);
  while (std::getline(listing, line)) {
    std::istringstream fields(line);
    std::string skipped, state, inode, path;
    for (int i = 0; i < 5; ++i) fields >> skipped;
    if (fields >> state >> inode >> path && state == "03" && path.find(mark) != std::string::npos) {
      accepted.push_back("socket:[" + inode + "]");
    }
  }
  std::vector<int> connected;
  for (const int office : officesStartedBy(pid)) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(office) + "/fd", error), end;
         !error && entry != end; entry.increment(error)) {
      std::error_code unreadable;
      const std::string target = std::filesystem::read_symlink(entry->path(), unreadable).string();
      if (!unreadable && std::find(accepted.begin(), accepted.end(), target) != accepted.end()) {
        connected.push_back(office);
        break;
      }
    }
  }
  return connected;
}

bool hasFileOpen(int pid, const std::filesystem::path& file) {
  std::error_code error;
  const auto wanted = std::filesystem::weakly_canonical(file, error);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target == wanted) return true;
  }
  return false;
}

}  // namespace testsupport
