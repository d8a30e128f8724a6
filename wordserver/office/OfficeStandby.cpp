#include "office/OfficeStandby.h"

namespace wordserver {

void OfficeStandby::prepare(std::stop_token abandon) {
  if (ready_ && ready_->running()) return;
  ready_.reset();
  try {
    ready_ = std::make_unique<OfficeProcess>(officeLimitsFromEnvironment(), std::move(abandon));
  } catch (...) {
  }
}

std::unique_ptr<OfficeProcess> OfficeStandby::take() {
  // One that died while it waited is of no use; it is ended here, pipes and folder with it.
  if (ready_ && !ready_->running()) ready_.reset();
  return std::move(ready_);
}

void OfficeStandby::end() noexcept { ready_.reset(); }

}  // namespace wordserver
