// The private office process: it starts, answers, and never outlives its owner, whatever
// happens to either side.

#include "wordserver/office/OfficeProcess.h"

#include <linux/sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/util/theMacroExpander.hpp>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include "base/Utf.h"
#include "files/TempFolder.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/Within.h"
#include "wordauto/automation/AutomationError.h"
#include "wordserver/office/OfficeSockets.h"
#include "wordserver/office/OfficeStandby.h"

using namespace std::chrono_literals;
using automation::AutomationError;
using testsupport::goneWithin;
using testsupport::processExists;
using testsupport::within;
using wordserver::OfficeProcess;
namespace fs = std::filesystem;

namespace {

// Every thread of it: a process whose main thread shows stopped may still have others running.
bool stoppedWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto allStopped = [pid] {
    std::error_code error;
    bool any = false;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
      any = true;
      if (testsupport::processState(std::stoi(task.path().filename().string())) != 'T') return false;
    }
    return any && !error;
  };
  while (!allStopped()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A temporary folder of the test's own, as $TMPDIR, named as users name folders.
class OwnTemporaryFolder {
 public:
  explicit OwnTemporaryFolder(const std::string& name) : base_("office-test"), path_(base_.path() / name) {
    fs::create_directory(path_);
    environment_.set("TMPDIR", path_.string());
  }
  const fs::path& path() const { return path_; }
  const fs::path& parent() const { return base_.path(); }
  std::vector<fs::path> entries() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path());
    return found;
  }

 private:
  files::TempFolder base_;
  fs::path path_;
  testsupport::ScopedEnvironment environment_;
};

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// A process started with a pid chosen by the test (clone3's set_tid, for root only), that
// sleeps until it is ended.
class ProcessWithPid {
 public:
  // The pid is taken when errno stays 0; EEXIST when another process has it, EPERM when not
  // allowed.
  explicit ProcessWithPid(pid_t wanted) {
    const char* argv[] = {"/bin/sleep", "infinity", nullptr};
    clone_args args{};
    args.exit_signal = SIGCHLD;
    args.set_tid = reinterpret_cast<std::uintptr_t>(&wanted);
    args.set_tid_size = 1;
    const pid_t parent = getpid();
    const long pid = syscall(SYS_clone3, &args, sizeof args);
    if (pid == 0) {
      // Only async-signal-safe calls until exec.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      execv(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    error_ = pid < 0 ? errno : 0;
    pid_ = pid < 0 ? -1 : static_cast<pid_t>(pid);
  }
  ~ProcessWithPid() {
    if (pid_ > 0) endIt();
  }
  ProcessWithPid(const ProcessWithPid&) = delete;
  ProcessWithPid& operator=(const ProcessWithPid&) = delete;

  pid_t pid() const { return pid_; }
  int error() const { return error_; }
  bool stillRunning() const {
    siginfo_t info{};
    return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  // Sends SIGTERM and reaps it: the signal it died of.
  int endIt() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  pid_t pid_ = -1;
  int error_ = 0;
};

std::u16string callFailure(OfficeProcess& office) {
  try {
    office.call([&] { office.desktop()->getCurrentFrame(); });
  } catch (const AutomationError& e) {
    return e.text();
  }
  return u"(no failure)";
}

}  // namespace

TEST(OfficeProcess, AnswersAndShutsDownLeavingNothing) {
  pid_t pid;
  std::filesystem::path pipe;
  {
    OfficeProcess office;
    pid = office.pid();
    EXPECT_TRUE(office.running());
    EXPECT_NO_THROW(office.call([&] { office.desktop()->getComponents(); }));
  }
  EXPECT_FALSE(processExists(pid));
}

TEST(OfficeProcess, ItsPipesAreTheOwnersAloneWhateverTheUmask) {
  const mode_t saved = umask(0);
  std::vector<fs::path> pipes;
  {
    OfficeProcess office;
    umask(saved);
    pipes = wordserver::namedSocketsOf(office.pid());
    ASSERT_FALSE(pipes.empty());
    for (const auto& pipe : pipes) EXPECT_EQ(modeOf(pipe) & 077, 0) << pipe;
    EXPECT_EQ(modeOf(office.folder().path()), 0700);
  }
  umask(saved);
  for (const auto& pipe : pipes) EXPECT_FALSE(fs::exists(fs::symlink_status(pipe))) << pipe;
}

// Run by root, an office made the installation's cache of shared extensions under root's umask,
// and no other user's office started after that. The office's own bootstrap is asked where it
// keeps what it writes of extensions, whichever way that was handed to it; the installation's
// cache itself is not looked at, since any other office on the machine may write to it.
TEST(OfficeProcess, KeepsWhatItWritesOfExtensionsInItsPrivateFolder) {
  OfficeProcess office;
  const auto officePath = [&](const char* macro) {
    const rtl::OUString url = office.call([&] {
      return css::util::theMacroExpander::get(office.context())->expandMacros(rtl::OUString::createFromAscii(macro));
    });
    rtl::OUString path;
    const bool isFile = osl::FileBase::getSystemPathFromFileURL(url, path) == osl::FileBase::E_None;
    return fs::path((isFile ? path : url).toUtf8().getStr());
  };
  const fs::path folder = fs::canonical(office.folder().path());
  const auto isPrivate = [&](const fs::path& path) {
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
  };
  // Every folder its extension manager writes: the caches of the shared and the user's extensions,
  // the registrations of the shared and the bundled ones, its temporary and its backup folder.
  for (const char* macro : {"$UNO_SHARED_PACKAGES_CACHE", "$SHARED_EXTENSIONS_USER", "$BUNDLED_EXTENSIONS_USER",
                            "$UNO_USER_PACKAGES_CACHE", "$TMP_EXTENSIONS", "$BAK_EXTENSIONS"}) {
    EXPECT_TRUE(isPrivate(officePath(macro))) << macro << " is " << officePath(macro);
  }
  // The shared cache's folder of active extensions, which the office makes while it starts, is
  // where it says.
  const fs::path sharedCache = officePath("$UNO_SHARED_PACKAGES_CACHE");
  ASSERT_TRUE(isPrivate(sharedCache)) << sharedCache;
  EXPECT_TRUE(fs::is_directory(sharedCache / "uno_packages")) << sharedCache;
}

// A space and '#' broke the profile's URL; a "%41" sent the profile to a folder named with an A.
TEST(OfficeProcess, EverythingItMakesStaysInOnePrivateFolderWhateverTheTemporaryFolderIsCalled) {
  OwnTemporaryFolder temporary("tmp dir #1 %41");
  {
    OfficeProcess office({.startup = 60s, .call = 60s});
    EXPECT_NO_THROW(office.call([&] { office.desktop()->getComponents(); }));
    const auto entries = temporary.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], office.folder().path());
    EXPECT_TRUE(entries[0].filename().string().starts_with("batchprint-run-" + std::to_string(getpid()) + "-"));
    EXPECT_TRUE(fs::is_directory(office.folder().profile() / "user"));
  }
  EXPECT_TRUE(temporary.entries().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(temporary.parent()), fs::directory_iterator()), 1);
}

// At once: not by waiting out the call's limit, which the watchdog would end as a hang.
TEST(OfficeProcess, KilledOfficeFailsTheNextCallAtOnce) {
  OfficeProcess office({.startup = 60s, .call = 600s});
  kill(office.pid(), SIGKILL);
  ASSERT_TRUE(goneWithin(office.pid(), 30s));
  EXPECT_EQ(callFailure(office), u"办公软件已停止运行");
  EXPECT_FALSE(office.killedAsHung());
}

// Twice in many runs, both under load, the stopped office answered the call all the same and
// stayed; the cause was not found, and it did not come back in about 90 runs under load since.
// Such an answer gets one more try with a fresh office, said on standard error; a second one
// fails. The assertions before the call say which assumption would have broken.
TEST(OfficeProcess, HungOfficeIsKilledByTheWatchdog) {
  constexpr int kTries = 2;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    OfficeProcess office({.startup = 60s, .call = 1500ms});
    const pid_t pid = office.pid();
    ASSERT_EQ(testsupport::officeChildren(), std::vector<int>{pid});
    kill(pid, SIGSTOP);
    ASSERT_TRUE(stoppedWithin(pid, 30s));
    const std::u16string failure = callFailure(office);
    if (failure == u"(no failure)" && attempt < kTries) {
      std::fprintf(stderr, "The stopped office %d answered; trying once more with a fresh office\n", pid);
      continue;
    }
    EXPECT_EQ(failure, u"办公软件没有响应，已被强制结束");
    EXPECT_TRUE(goneWithin(pid, 30s));
    return;
  }
}

// A stopped office is killed at the call's deadline while the owner's thread reaps it: the
// watchdog and the owner reach the process at the same moment, which the thread sanitizer's
// lane checks for unguarded access.
TEST(OfficeProcess, HungOfficeKilledAtTheDeadlineWhileItsOwnerReapsIt) {
  OfficeProcess office({.startup = 60s, .call = 500ms});
  const pid_t pid = office.pid();
  kill(pid, SIGSTOP);
  ASSERT_TRUE(stoppedWithin(pid, 30s));
  bool ended = false;
  office.call([&] { ended = within([&] { return !office.running(); }); });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(office.killedAsHung());
  EXPECT_FALSE(processExists(pid));
  EXPECT_EQ(callFailure(office), u"办公软件已停止运行");
}

// The office ends during a call and its owner reaps it; another process then gets its pid
// before the call's deadline. The watchdog fires all the same and must leave that one alone.
TEST(OfficeProcess, WatchdogLeavesAloneAProcessThatGotTheOfficesPid) {
  if (getuid() != 0) GTEST_SKIP() << "only root may choose a new process's pid";
  constexpr int kTries = 3;
  auto limit = 2000ms;
  for (int attempt = 1; attempt <= kTries; ++attempt, limit *= 2) {
    OfficeProcess office({.startup = 60s, .call = limit});
    const pid_t pid = office.pid();
    std::optional<ProcessWithPid> other;
    bool beforeTheDeadline = false, watchdogFired = false;
    office.call([&] {
      kill(pid, SIGKILL);
      if (!within([&] { return !office.running(); })) return;
      other.emplace(pid);
      beforeTheDeadline = !office.killedAsHung();
      watchdogFired = within([&] { return office.killedAsHung(); });
    });
    ASSERT_TRUE(other) << "the killed office was not reaped";
    if (other->error() == EPERM) GTEST_SKIP() << "choosing a pid is not allowed here";
    // Another process took the pid first, or the machine was too slow for the deadline.
    if ((other->error() == EEXIST || !beforeTheDeadline) && attempt < kTries) continue;
    ASSERT_EQ(other->error(), 0) << std::strerror(other->error());
    ASSERT_EQ(other->pid(), pid);
    ASSERT_TRUE(beforeTheDeadline);
    EXPECT_TRUE(watchdogFired);
    EXPECT_TRUE(other->stillRunning());
    EXPECT_EQ(other->endIt(), SIGTERM);
    return;
  }
}

TEST(OfficeProcess, CrashedClientTakesItsOfficeAlong) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t client = fork();
  if (client == 0) {
    close(report[0]);
    try {
      OfficeProcess office;
      const pid_t pid = office.pid();
      (void)!write(report[1], &pid, sizeof pid);
      pause();  // killed here, with no chance to clean up
    } catch (...) {
    }
    _exit(1);
  }
  close(report[1]);
  pid_t office = -1;
  ASSERT_EQ(read(report[0], &office, sizeof office), static_cast<ssize_t>(sizeof office));
  close(report[0]);
  ASSERT_TRUE(processExists(office));
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);
  EXPECT_TRUE(goneWithin(office, 30s));
}

// Nobody is left to clean up after a SIGKILL: the next start does it.
TEST(OfficeProcess, NextStartRemovesWhatAKilledRunLeft) {
  OwnTemporaryFolder temporary("killed");
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t client = fork();
  if (client == 0) {
    close(report[0]);
    try {
      OfficeProcess office;
      std::string pipes;
      for (const auto& pipe : wordserver::namedSocketsOf(office.pid())) pipes += pipe.string() + "\n";
      (void)!write(report[1], pipes.data(), pipes.size());
      close(report[1]);
      pause();
    } catch (...) {
    }
    _exit(1);
  }
  close(report[1]);
  std::string listed;
  char buffer[4096];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) listed.append(buffer, got);
  close(report[0]);
  std::vector<fs::path> pipes;
  for (std::size_t start = 0, end; (end = listed.find('\n', start)) != std::string::npos; start = end + 1) {
    pipes.emplace_back(listed.substr(start, end - start));
  }
  ASSERT_GE(pipes.size(), 2u) << "the accept pipe and the office's own";
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);
  ASSERT_EQ(temporary.entries().size(), 1u);
  for (const auto& pipe : pipes) ASSERT_TRUE(fs::exists(fs::symlink_status(pipe))) << pipe;

  {
    OfficeProcess next;
    const auto entries = temporary.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], next.folder().path());
  }
  for (const auto& pipe : pipes) EXPECT_FALSE(fs::exists(fs::symlink_status(pipe))) << pipe;
  EXPECT_TRUE(temporary.entries().empty());
}

TEST(OfficeProcess, OfficeThatCannotStartInTimeIsReported) {
  try {
    OfficeProcess office({.startup = 1ms, .call = 1s});
    FAIL() << "started";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.text(), u"办公软件在 0.001 秒内没有启动");
  }
}

// The office started ahead goes to one taker only; one that died meanwhile to none, and leaves
// nothing behind.
TEST(OfficeStandby, GivesItsOfficeOnceAndNoneThatDied) {
  OwnTemporaryFolder temporary("standby");
  wordserver::OfficeStandby standby;
  EXPECT_EQ(standby.take(), nullptr);  // none asked for

  standby.prepare();
  standby.prepare();  // one is starting already
  auto office = standby.take();
  ASSERT_NE(office, nullptr);
  EXPECT_TRUE(office->running());
  EXPECT_EQ(testsupport::officeChildren(), std::vector<int>{office->pid()});
  EXPECT_EQ(callFailure(*office), u"(no failure)");
  EXPECT_EQ(standby.take(), nullptr);
  office.reset();

  // Killed while it starts or while it waits: either way nobody gets it.
  standby.prepare();
  // One look at the children: a new profile's office ends once to restart itself, so a second
  // look may fall between the two processes and find none.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::vector<int> children = testsupport::officeChildren();
  while (children.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    children = testsupport::officeChildren();
  }
  ASSERT_EQ(children.size(), 1u);
  const int pid = children.front();
  kill(pid, SIGKILL);
  EXPECT_EQ(standby.take(), nullptr);
  EXPECT_TRUE(goneWithin(pid, 30s));
  EXPECT_TRUE(testsupport::officeChildren().empty());
  EXPECT_TRUE(temporary.entries().empty());
}

TEST(OfficeStandby, EndingWhileItsOfficeStartsLeavesNothing) {
  OwnTemporaryFolder temporary("standby");
  {
    wordserver::OfficeStandby standby;
    standby.prepare();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool started = false;  // seen once: a second look may fall into the office's restart
    while (!(started = !testsupport::officeChildren().empty()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(started);
  }
  EXPECT_TRUE(testsupport::officeChildren().empty());
  EXPECT_TRUE(temporary.entries().empty());
}
