#include "StopSignals.h"

namespace cli {

StopSignals::StopSignals(std::atomic<bool>& stopRequested, std::function<void()> endNow)
    : stopRequested_(stopRequested), endNow_(std::move(endNow)) {
  sigemptyset(&signals_);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals_, signal);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  waiter_ = std::thread([this] { wait(); });
}

StopSignals::~StopSignals() {
  ending_ = true;
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

void StopSignals::wait() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (ending_) return;
    if (!stopRequested_.exchange(true)) continue;
    endNow_();
  }
}

}  // namespace cli
