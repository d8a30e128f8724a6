/*
 * Keeps one deadline that the calling thread and a watching thread share under one mutex. The
 * outermost call sets it and its end clears it. The watcher sleeps until a deadline exists, then
 * until it passes, and runs the expiry action.
 */
#include "wordserver/office/CallWatchdog.h"

#include <utility>

namespace wordserver {

CallWatchdog::CallWatchdog(std::chrono::steady_clock::duration limit, std::function<void()> onExpiry)
    : limit_(limit), onExpiry_(std::move(onExpiry)), thread_([this] { watch(); }) {}

CallWatchdog::~CallWatchdog() { stop(); }

void CallWatchdog::stop() noexcept {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined outside the lock, because the watcher must retake the mutex to leave its wait. A second
  // call finds nothing joinable.
  if (thread_.joinable()) thread_.join();
}

void CallWatchdog::beginCall() {
  std::lock_guard lock(mutex_);
  if (depth_++ == 0) deadline_ = std::chrono::steady_clock::now() + limit_;
  wake_.notify_all();
}

void CallWatchdog::endCall() {
  std::lock_guard lock(mutex_);
  if (--depth_ == 0) deadline_.reset();
}

bool CallWatchdog::expired() {
  std::lock_guard lock(mutex_);
  return expired_;
}

void CallWatchdog::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!deadline_) {
      wake_.wait(lock);
      continue;
    }
    // A copy: the owner may end the call, and begin the next, while this waits.
    const auto deadline = *deadline_;
    // The deadline is read again after the wait: if the awaited call ended and a later one began,
    // its newer deadline has not passed and nothing expires.
    if (wake_.wait_until(lock, deadline) == std::cv_status::timeout && deadline_ &&
        std::chrono::steady_clock::now() >= *deadline_) {
      expired_ = true;
      deadline_.reset();
      onExpiry_();
    }
  }
}

}  // namespace wordserver
