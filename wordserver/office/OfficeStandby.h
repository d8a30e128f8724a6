#pragma once
// An office started ahead of need, so that the next "Word.application" does not wait for one.
// Used on the server's thread only.

#include <memory>
#include <stop_token>

#include "office/OfficeProcess.h"

namespace wordserver {

class OfficeStandby {
 public:
  // Starts an office unless one is waiting already. A failure is not kept: the session that
  // would have adopted it starts its own and meets the failure there, with its message.
  void prepare(std::stop_token abandon);
  // The office started ahead when it still runs; nullptr when there is none.
  std::unique_ptr<OfficeProcess> take();
  void end() noexcept;

 private:
  std::unique_ptr<OfficeProcess> ready_;
};

}  // namespace wordserver
