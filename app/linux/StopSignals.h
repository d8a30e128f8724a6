#pragma once
// SIGINT, SIGTERM and SIGHUP, taken on a thread of their own, for both front ends on Linux. The
// first asks the program to stop (the run after the current copy, the window to close); a
// second one ends the program at once, after killing the office and removing what its runs
// made, which a signal handler could not do.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace app {

class StopSignals {
 public:
  // Blocks the signals in the calling thread, so create it before any other thread: threads
  // started later inherit the mask, and only the waiting thread receives them. On the first
  // signal stopRequested is set and stopAsked runs, on the waiting thread; endNow runs on the
  // second and must not return.
  StopSignals(std::atomic<bool>& stopRequested, std::function<void()> endNow, std::function<void()> stopAsked = {});
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void wait();

  sigset_t signals_{};
  std::atomic<bool>& stopRequested_;
  std::function<void()> endNow_;
  std::function<void()> stopAsked_;
  std::atomic<bool> ending_{false};
  std::thread waiter_;
};

}  // namespace app
