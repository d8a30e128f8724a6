/*
 * Blocks the stop signals and takes them one at a time with sigwait on a thread of its own, where
 * ordinary code may run.
 */
#include "app/linux/StopSignals.h"

namespace app {

StopSignals::StopSignals(std::atomic<bool>& stopRequested, std::function<void()> endNow,
                         std::function<void()> stopAsked)
    : stopRequested_(stopRequested), endNow_(std::move(endNow)), stopAsked_(std::move(stopAsked)) {
  sigemptyset(&signals_);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals_, signal);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  waiter_ = std::thread([this] { wait(); });
}

StopSignals::~StopSignals() {
  // Set before the signal goes out: the waiter has to wake to see it, and must not count that
  // wake-up as a request.
  ending_ = true;
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

void StopSignals::wait() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (ending_) return;
    if (!stopRequested_.exchange(true)) {
      if (stopAsked_) stopAsked_();
      continue;
    }
    endNow_();
  }
}

}  // namespace app
