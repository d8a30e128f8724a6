#include "wordserver/office/OfficeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include "base/Utf.h"
#include "wordauto/automation/AutomationError.h"
#include "wordserver/office/OfficeSockets.h"
#include "wordserver/office/UnoText.h"

namespace wordserver {

using automation::AutomationError;
using css::uno::Reference;
using namespace std::chrono_literals;

namespace {

// The office's pipe is a socket: a write to it after the office died would raise SIGPIPE and end
// this process at once, where the bridge should see EPIPE and fail the call as the office gone.
void ignoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

// The build names the folder it found the office's libraries in.
constexpr const char* kOfficeProgram = BATCHPRINT_LIBREOFFICE_PROGRAM "/soffice.bin";
constexpr const char* kFundamentalRc = "vnd.sun.star.pathname:" BATCHPRINT_LIBREOFFICE_PROGRAM "/fundamentalrc";
constexpr int kRestartRequested = 81;  // a fresh profile makes the office restart itself once

// The office failed or went away: to the caller, the server is gone.
AutomationError officeError(const std::u16string& description) {
  return AutomationError::serverException(description, automation::status::kDisconnected);
}

// The local side of the bridge, made once for the process.
Reference<css::uno::XComponentContext> localContext() {
  static const Reference<css::uno::XComponentContext> context = [] {
    // Without it the local bootstrap cannot find the office's type and service databases.
    setenv("URE_BOOTSTRAP", kFundamentalRc, 0);
    return cppu::defaultBootstrap_InitialComponentContext();
  }();
  return context;
}

std::string uniquePipeName() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  return "batchprint-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random());
}

// The office's own conversion: a temporary folder may hold spaces, '#' or '%'.
std::string fileUrl(const std::filesystem::path& path) {
  rtl::OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(rtl::OUString::fromUtf8(path.string().c_str()), url) !=
      osl::FileBase::E_None) {
    throw officeError(u"无法启动办公软件：临时文件夹“" + base::fromUtf8(path.string()) + u"”的路径无法使用");
  }
  return url.toUtf8().getStr();
}

// Where the office makes a pipe it creates by name (the temporary folder does not count).
std::filesystem::path pipePath(const std::string& name) {
  const char* folder = access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp";
  return std::filesystem::path(folder) / ("OSL_PIPE_" + std::to_string(getuid()) + "_" + name);
}

// The profile's settings, in place before the office first reads them. Nothing a template
// names is fetched from any network while it loads and prints: the office's content providers
// for http, https, WebDAV, FTP and CMIS are removed, so no such URL can be opened at all, and
// linked images and objects are not even tried (no location is trusted); they stay as their
// placeholders. Links are never updated.
constexpr const char* kProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider3" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider4" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider4a" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12a" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider12b" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider6" oor:op="remove"/></item>
<item oor:path="/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData"><node oor:name="Provider43" oor:op="remove"/></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="SecureURL" oor:op="fuse"><value/></prop></item>
<item oor:path="/org.openoffice.Office.Writer/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";

void writeProfileSettings(const std::filesystem::path& profile) {
  const auto user = profile / "user";
  std::error_code ignored;  // a missing folder fails the write below
  std::filesystem::create_directories(user, ignored);
  std::ofstream settings(user / "registrymodifications.xcu", std::ios::binary);
  settings << kProfileSettings;
  settings.close();
  if (!settings) throw officeError(u"无法写入办公软件的配置文件（" + base::fromUtf8(user.string()) + u"）");
}

}  // namespace

OfficeProcess::OfficeProcess(OfficeLimits limits, std::stop_token abandon)
    : limits_(limits), abandon_(std::move(abandon)), watchdog_(limits_.call, [this] { killNow(); }) {
  ignoreBrokenPipes();
  if (access(kOfficeProgram, X_OK) != 0) {
    throw officeError(u"找不到办公软件 LibreOffice（" + base::fromUtf8(kOfficeProgram) +
                      u"），请先安装 libreoffice-writer");
  }
  pipeName_ = uniquePipeName();
  try {
    const auto deadline = std::chrono::steady_clock::now() + limits_.startup;
    folder_.recordPipe(pipePath(pipeName_));
    writeProfileSettings(folder_.profile());
    start();
    while (!connect(deadline)) {
      if (abandon_.stop_requested()) throw officeError(u"办公软件的启动已取消");
      // The first start on a fresh profile ends with a restart request; start it once more.
      if (exited_ && WIFEXITED(exitStatus_) && WEXITSTATUS(exitStatus_) == kRestartRequested) {
        start();
        continue;
      }
      if (exited_) {
        const std::string how = WIFSIGNALED(exitStatus_) ? "被信号 " + std::to_string(WTERMSIG(exitStatus_)) + " 终止"
                                                         : "退出码 " + std::to_string(WEXITSTATUS(exitStatus_));
        throw officeError(u"办公软件 LibreOffice 启动失败（" + base::fromUtf8(how) + u"）");
      }
      throw officeError(u"办公软件在 " + secondsText(limits_.startup) + u" 秒内没有启动");
    }
  } catch (...) {
    shutdown();
    throw;
  }
}

OfficeProcess::~OfficeProcess() { shutdown(); }

void OfficeProcess::start() {
  const std::vector<std::string> args = {
      kOfficeProgram,
      "--headless",
      "--invisible",
      "--norestore",
      "--nologo",
      "--nodefault",
      "--nolockcheck",
      "--nofirststartwizard",
      "-env:UserInstallation=" + fileUrl(folder_.profile()),
      // Run by root, the office would keep its cache of shared extensions in the installation,
      // made under our umask: other users' offices could no longer read it and would not start.
      "-env:UNO_SHARED_PACKAGES_CACHE=" + fileUrl(folder_.profile() / "shared-extensions"),
      "--accept=pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext",
  };
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The office's own temporary files (its lu*.tmp folder) go into the private folder, which goes
  // with this object even when the office crashes and cannot clean up after itself.
  std::vector<std::string> environment = {"TMPDIR=" + folder_.temporary().string()};
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) throw officeError(u"无法启动办公软件：无法创建进程");
  if (pid == 0) {
    // Only async-signal-safe calls until exec.
    // Fires when the thread that forked ends, so the office belongs to the thread that creates it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the client died before the line above
    setpgid(0, 0);                        // Ctrl+C at the terminal is for the client alone
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);  // its warnings are not the user's business
    }
    close_range(3, ~0U, 0);
    // Its pipes, made in the shared temporary folder, take their mode from the umask: only the
    // owner may connect, whatever the user's umask says.
    umask(077);
    // The client waits for its stop signals on a thread of its own; the office gets the default.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);  // an ignored signal stays ignored across exec
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Opened before anyone can reap the child, so it is the office's for certain.
  files::UniqueFd pidfd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  {
    std::lock_guard lock(processMutex_);
    pid_ = pid;
    exited_ = false;
    pidfd_ = std::move(pidfd);
  }
  folder_.setOffice(pid);
}

bool OfficeProcess::connect(std::chrono::steady_clock::time_point deadline) {
  const rtl::OUString url =
      rtl::OUString::fromUtf8(("uno:pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext").c_str());
  const auto resolver = css::bridge::UnoUrlResolver::create(localContext());
  while (std::chrono::steady_clock::now() < deadline) {
    try {
      context_.set(resolver->resolve(url), css::uno::UNO_QUERY_THROW);
      desktop_ = css::frame::Desktop::create(context_);
      recordPipes();
      return true;
    } catch (const css::connection::NoConnectException&) {
    } catch (const css::uno::RuntimeException&) {
      // The office went away while the bridge was being set up.
    }
    recordPipes();
    reap(false);
    if (exited_ || abandon_.stop_requested()) return false;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The office names its other pipe after a hash of its own; what it listens on is noted while it
// starts, so that even a killed run leaves no pipe after the next start.
void OfficeProcess::recordPipes() {
  if (pid_ <= 0 || exited_) return;
  for (const auto& socket : namedSocketsOf(pid_)) folder_.recordPipe(socket);
}

bool OfficeProcess::running() {
  reap(false);
  return pid_ > 0 && !exited_;
}

void OfficeProcess::reap(bool block) {
  if (pid_ <= 0 || exited_) return;
  // Seen ended but left a zombie: until it is marked exited below, nothing else can get its pid.
  siginfo_t info{};
  int found;
  while ((found = waitid(P_PID, pid_, &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG))) != 0 && errno == EINTR) {
  }
  const bool reapedElsewhere = found != 0 && errno == ECHILD;  // SIGCHLD ignored, say
  if (!reapedElsewhere && (found != 0 || info.si_pid != pid_)) return;
  {
    std::lock_guard lock(processMutex_);
    exited_ = true;
    pidfd_.reset();
  }
  folder_.setOffice(-1);
  int status = 0;
  if (!reapedElsewhere) waitpid(pid_, &status, 0);  // a zombie: at once
  {
    std::lock_guard lock(processMutex_);
    exitStatus_ = status;
  }
  // A killed office leaves its pipes behind.
  folder_.removePipes();
}

// From the owner's thread, or from the watchdog's.
void OfficeProcess::killNow() noexcept {
  std::lock_guard lock(processMutex_);
  if (pid_ <= 0 || exited_) return;
  if (pidfd_) {
    syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0);
  } else {
    kill(pid_, SIGKILL);  // unreaped, so still the office's pid
  }
}

void OfficeProcess::shutdown() noexcept {
  if (running() && desktop_.is()) {
    try {
      // Bounded like any call: a hung office is killed by the watchdog instead.
      call([&] { desktop_->terminate(); });
    } catch (...) {
      // Terminating over the bridge often ends in a disposed bridge; the wait below decides.
    }
  }
  if (!desktop_.is()) killNow();  // never connected, nothing to be asked: no use waiting
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
  if (running()) killNow();
  reap(true);
  desktop_.clear();
  context_.clear();
  watchdog_.stop();
}

void OfficeProcess::ensureRunning() {
  if (!running()) throw officeError(u"办公软件已停止运行");
}

void OfficeProcess::rethrowAsAutomationError() {
  try {
    throw;
  } catch (const AutomationError&) {
    throw;
  } catch (const css::lang::DisposedException&) {
    // The office is gone or about to be: its pipe closes a moment before the process can be
    // reaped. Make sure of it, so nothing half-dead stays behind.
    killNow();
    reap(true);
    throw officeError(killedAsHung() ? u"办公软件没有响应，已被强制结束" : u"办公软件已停止运行");
  } catch (const css::uno::Exception& e) {
    if (killedAsHung()) throw officeError(u"办公软件没有响应，已被强制结束");
    if (!running()) throw officeError(u"办公软件已停止运行");
    throw officeError(u"办公软件出错：" + toU16(e.Message));
  }
}

bool OfficeProcess::killedAsHung() { return watchdog_.expired(); }

}  // namespace wordserver
