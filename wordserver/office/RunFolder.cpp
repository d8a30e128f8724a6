/*
 * Creates a run's folder tree, keeps track of the office and pipes that belong to it, and removes
 * them in one of three ways. The destructor cleans up after a normal run, endAllNow goes through
 * the registry of live folders when the process must exit, and removeLeftovers finds the folders
 * of dead processes by the pid in their names. Pipes lie outside the folder, so their paths are
 * kept both in memory and in a list file inside it, which a later process can read. One mutex
 * guards the registry and each folder's office pid and pipe list.
 */
#include "wordserver/office/RunFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/Failure.h"
#include "base/Utf.h"
#include "files/FileErrorText.h"
#include "files/UniqueFd.h"

namespace wordserver {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view kPrefix = "batchprint-run-";
constexpr const char* kPipeList = "pipes";

// The run folders of this process that exist now.
std::mutex liveMutex;
std::vector<RunFolder*> live;

bool isOurs(const struct stat& status) { return status.st_uid == getuid(); }

// Only a socket of this user is removed, whatever a list names.
void removeSocket(const fs::path& socket) noexcept {
  // lstat does not follow links, so a symbolic link to a socket fails the S_ISSOCK test and stays.
  struct stat status {};
  if (lstat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && isOurs(status)) ::unlink(socket.c_str());
}

// The owner's pid in a run folder's name, or -1 when the name is not one of ours.
pid_t ownerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return -1;
  name.remove_prefix(kPrefix.size());
  pid_t pid = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // For "batchprint-run-4321-Ab12Cd" the parse stops at the second "-" of "4321-Ab12Cd" and yields
  // 4321. A name that ends with the digits is rejected before *end is read.
  if (error != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '-' || pid <= 0) {
    return -1;
  }
  return pid;
}

// Signal 0 only probes. EPERM means the pid exists under another user, so it counts as alive.
bool processGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// The list lies in the folder, so it has to be read before the folder goes.
void removeFolderAndPipes(const fs::path& folder) noexcept {
  try {
    std::ifstream list(folder / kPipeList);
    for (std::string line; std::getline(list, line);) {
      if (!line.empty() && line.front() == '/') removeSocket(line);
    }
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// Waits until the process has ended, without reaping it: its owner may be waiting for it too.
void awaitEnd(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return;  // reaped by its owner
    // With WNOHANG, a child that still runs also gives 0 but leaves si_pid at 0, so only a
    // matching pid means it has ended.
    if (info.si_pid == pid) return;
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace

RunFolder::RunFolder() {
  // Folders of this process are passed over here, since its own pid is alive.
  removeLeftovers();
  std::error_code unusable;
  const fs::path base = fs::absolute(fs::temp_directory_path(unusable), unusable);
  if (unusable) {
    const char* named = std::getenv("TMPDIR");
    throw base::Failure(u"临时文件夹“" + base::fromUtf8(named ? named : "/tmp") + u"”不可用：" +
                              files::fileErrorText(unusable.value()));
  }
  std::string pattern = (base / (std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  // mkdtemp makes the folder with mode 0700.
  if (!mkdtemp(pattern.data())) {
    throw base::Failure(u"无法创建临时文件夹“" + base::fromUtf8(pattern) + u"”：" +
                              files::fileErrorText(errno));
  }
  path_ = pattern;
  std::error_code error;
  for (const auto& sub : {profile(), temporary(), pages()}) {
    if (!fs::create_directory(sub, error) && error) {
      fs::remove_all(path_, error);
      throw base::Failure(u"无法创建临时文件夹“" + base::fromUtf8(sub.string()) + u"”：" +
                                files::fileErrorText(error.value()));
    }
  }
  // Registered last, so that a constructor that throws above leaves no dangling pointer in the
  // registry.
  std::lock_guard lock(liveMutex);
  live.push_back(this);
}

RunFolder::~RunFolder() {
  {
    // The lock ends with this block: removeAll takes the same non-recursive mutex through
    // removePipes and would deadlock under it.
    std::lock_guard lock(liveMutex);
    std::erase(live, this);
  }
  removeAll();
}

void RunFolder::setOffice(pid_t pid) {
  std::lock_guard lock(liveMutex);
  office_ = pid;
}

void RunFolder::recordPipe(const fs::path& socket) {
  std::lock_guard lock(liveMutex);
  // A pipe reported again is neither stored nor written to the list a second time.
  if (std::find(pipes_.begin(), pipes_.end(), socket) != pipes_.end()) return;
  pipes_.push_back(socket);
  const files::UniqueFd list(::open((path_ / kPipeList).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (!list) return;  // still removed by this process; only a killed one would leave it
  const std::string line = socket.string() + "\n";
  (void)!::write(list.get(), line.data(), line.size());
}

void RunFolder::removePipes() noexcept {
  std::lock_guard lock(liveMutex);
  for (const auto& pipe : pipes_) removeSocket(pipe);
}

void RunFolder::removeAll() noexcept {
  removePipes();
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void RunFolder::endAllNow() noexcept {
  // Held to the end, so a RunFolder being destroyed on another thread waits in its destructor and
  // the pointers stay valid. That is also why the pipes are removed directly below and not through
  // removePipes.
  std::lock_guard lock(liveMutex);
  for (RunFolder* folder : live) {
    // The guard matters: kill with -1, the value for no office, would signal every process this
    // user may signal.
    if (folder->office_ > 0) {
      kill(folder->office_, SIGKILL);
      // A dying office may still write into the folder; it is removed once the office is gone.
      awaitEnd(folder->office_, 2s);
    }
    for (const auto& pipe : folder->pipes_) removeSocket(pipe);
    std::error_code ignored;
    fs::remove_all(folder->path_, ignored);
  }
}

void RunFolder::removeLeftovers() noexcept {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return;
  for (fs::directory_iterator entry(base, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t owner = ownerOf(entry->path().filename().native());
    if (owner <= 0 || !processGone(owner)) continue;
    struct stat status {};
    // A symbolic link with a matching name is not a directory to lstat, so it is left alone.
    if (lstat(entry->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !isOurs(status)) continue;
    removeFolderAndPipes(entry->path());
  }
}

}  // namespace wordserver
