#pragma once
// SIGINT, SIGTERM and SIGHUP, taken on a thread of their own. The first asks the run to stop
// after the current copy; a second one ends the program at once, after killing the office and
// removing what this run made, which a signal handler could not do.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace cli {

class StopSignals {
 public:
  // Blocks the signals in the calling thread, so create it before any other thread: threads
  // started later inherit the mask, and only the waiting thread receives them. endNow runs on
  // the second signal and must not return.
  StopSignals(std::atomic<bool>& stopRequested, std::function<void()> endNow);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void wait();

  sigset_t signals_{};
  std::atomic<bool>& stopRequested_;
  std::function<void()> endNow_;
  std::atomic<bool> ending_{false};
  std::thread waiter_;
};

}  // namespace cli
