#pragma once
// An office started ahead of need, so that the next "Word.application" does not wait for one.
// It starts on a thread of its own, which outlives it: an office dies with the thread that
// started it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

#include "wordauto/automation/ServerThread.h"
#include "wordserver/office/OfficeProcess.h"

namespace wordserver {

class OfficeStandby {
 public:
  OfficeStandby() = default;
  // Abandons a start under way and ends an office that waits.
  ~OfficeStandby();
  OfficeStandby(const OfficeStandby&) = delete;
  OfficeStandby& operator=(const OfficeStandby&) = delete;

  // Starts an office in the background unless one waits or is starting; returns at once.
  void prepare();
  // The office started ahead, after the start under way if there is one; nullptr when there is
  // none, or it failed, or it has died meanwhile. A failure is not kept: whoever gets nullptr
  // starts an office of its own and meets the failure there, with its message.
  std::unique_ptr<OfficeProcess> take();

 private:
  void start();

  std::mutex mutex_;
  std::condition_variable started_;
  bool starting_ = false;
  std::unique_ptr<OfficeProcess> ready_;
  std::stop_source abandon_;
  // Last, so that it ends first, with the rest still in place for what it runs.
  automation::ServerThread thread_;
};

}  // namespace wordserver
