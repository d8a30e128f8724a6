#include "wordserver/office/OfficeStandby.h"

namespace wordserver {

OfficeStandby::~OfficeStandby() {
  abandon_.request_stop();
  // Ended on its own thread, cleanly, before that thread ends and would take it along.
  thread_.run([this] {
    std::lock_guard lock(mutex_);
    ready_.reset();
  });
}

void OfficeStandby::prepare() {
  {
    std::lock_guard lock(mutex_);
    if (starting_ || (ready_ && ready_->running()) || abandon_.stop_requested()) return;
    starting_ = true;
  }
  thread_.post([this] { start(); });
}

void OfficeStandby::start() {
  std::unique_ptr<OfficeProcess> office;
  try {
    office = std::make_unique<OfficeProcess>(officeLimitsFromEnvironment(), abandon_.get_token());
  } catch (...) {
  }
  std::unique_ptr<OfficeProcess> replaced;  // one that died while it waited, ended outside the lock
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(ready_, std::move(office));
    starting_ = false;
  }
  started_.notify_all();
}

std::unique_ptr<OfficeProcess> OfficeStandby::take() {
  std::unique_ptr<OfficeProcess> office;
  {
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return !starting_; });
    office = std::move(ready_);
  }
  if (office && !office->running()) office.reset();  // its pipes and folder go with it
  return office;
}

}  // namespace wordserver
