#pragma once
// One private LibreOffice process, reached over a UNO pipe with a name of its own. It never
// outlives its owner: the destructor ends it, and a client that crashes takes it along.

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <stop_token>
#include <string>

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "files/UniqueFd.h"
#include "wordserver/office/CallWatchdog.h"
#include "wordserver/office/OfficeLimits.h"
#include "wordserver/office/RunFolder.h"

namespace wordserver {

class OfficeProcess {
 public:
  // Starts the office and connects; throws AutomationError when it does not come up in time,
  // or when it is no longer wanted (abandon) before it is up.
  explicit OfficeProcess(OfficeLimits limits = officeLimitsFromEnvironment(), std::stop_token abandon = {});
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // Runs one exchange with the office under the watchdog. UNO failures become AutomationError;
  // a dead office fails at once without a call.
  template <typename F>
  auto call(F&& exchange) -> decltype(exchange());

  const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }
  const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }
  pid_t pid() const { return pid_; }
  const OfficeLimits& limits() const { return limits_; }
  // The run's private folder: the office's profile and temporary files, and room for the
  // pages it exports.
  const RunFolder& folder() const { return folder_; }
  bool running();
  // The office was killed by the watchdog for not answering in time.
  bool killedAsHung();

  // Terminates the office and waits for it, killing it when it does not go in time. Idempotent.
  void shutdown() noexcept;

 private:
  void start();
  bool connect(std::chrono::steady_clock::time_point deadline);
  void reap(bool block);
  void killNow() noexcept;
  void ensureRunning();
  [[noreturn]] void rethrowAsAutomationError();
  void recordPipes();

  OfficeLimits limits_;
  std::stop_token abandon_;
  RunFolder folder_;
  std::string pipeName_;
  css::uno::Reference<css::uno::XComponentContext> context_;
  css::uno::Reference<css::frame::XDesktop2> desktop_;

  // The process: changed by the owner's thread only, under processMutex_, which the watchdog
  // holds to signal it. The office stays unreaped until it is marked exited, so its pid never
  // names another process while it may still be signalled; the pidfd names it even past that.
  // The watchdog takes processMutex_ under its own lock: the owner never calls into the watchdog
  // while it holds processMutex_.
  std::mutex processMutex_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitStatus_ = 0;
  files::UniqueFd pidfd_;  // none when the kernel has no pidfd_open
  // Kills the office when a call runs past its deadline. Declared after what it kills, so that
  // its thread has ended before any of that goes.
  CallWatchdog watchdog_;
};

template <typename F>
auto OfficeProcess::call(F&& exchange) -> decltype(exchange()) {
  ensureRunning();
  try {
    // Unwatched again before a failure is looked into: that may kill and reap the office.
    const CallWatchdog::WatchedCall watched(watchdog_);
    return exchange();
  } catch (...) {
    rethrowAsAutomationError();
  }
}

}  // namespace wordserver
