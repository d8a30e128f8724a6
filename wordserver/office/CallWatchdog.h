#pragma once
// A thread that watches calls for their deadline: when an outermost call runs past its limit,
// it runs what ends the hung callee. The thread lives as long as the object, or until stop().

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace wordserver {

class CallWatchdog {
 public:
  // onExpiry runs on the watchdog's thread under its lock, so that a call that has ended is never
  // treated as hung: it must not come back into the watchdog, and a lock it takes must never be
  // held by anyone who then calls into the watchdog.
  CallWatchdog(std::chrono::steady_clock::duration limit, std::function<void()> onExpiry);
  ~CallWatchdog();
  CallWatchdog(const CallWatchdog&) = delete;
  CallWatchdog& operator=(const CallWatchdog&) = delete;

  // One call under watch, for the object's lifetime. Calls may nest; the outermost one sets the
  // deadline.
  class WatchedCall {
   public:
    explicit WatchedCall(CallWatchdog& watchdog) : watchdog_(watchdog) { watchdog_.beginCall(); }
    ~WatchedCall() { watchdog_.endCall(); }
    WatchedCall(const WatchedCall&) = delete;
    WatchedCall& operator=(const WatchedCall&) = delete;

   private:
    CallWatchdog& watchdog_;
  };

  // A call ran past its deadline and onExpiry ran.
  bool expired();
  // Ends the thread; onExpiry does not run once this returns. Idempotent; from the owner's thread.
  void stop() noexcept;

 private:
  void beginCall();
  void endCall();
  void watch();

  const std::chrono::steady_clock::duration limit_;
  const std::function<void()> onExpiry_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  int depth_ = 0;
  bool expired_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace wordserver
