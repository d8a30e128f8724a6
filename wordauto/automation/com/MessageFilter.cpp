#include "wordauto/automation/com/MessageFilter.h"

#include <objbase.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/automation/com/ComObject.h"
#include "wordauto/automation/com/ComOwners.h"

namespace automation::com {

namespace {

// The answer RetryRejectedCall gives to cancel the call.
constexpr DWORD kCancel = static_cast<DWORD>(-1);

class RetryingFilter final : public ComObject<IMessageFilter, IID_IMessageFilter> {
 public:
  explicit RetryingFilter(RetryPolicy policy) : policy_(policy) {}

  // This thread serves no one; incoming calls are taken as they come.
  DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
    return SERVERCALL_ISHANDLED;
  }

  DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsed, DWORD rejectType) override {
    // A plain rejection will not change by asking again.
    if (rejectType != SERVERCALL_RETRYLATER) return kCancel;
    if (CallWatch* watch = currentCallWatch()) {
      if (watch->cancelWanted(std::chrono::milliseconds(elapsed))) return kCancel;
      watch->serverBusy();
    } else if (std::chrono::milliseconds(elapsed) >= policy_.giveUpAfter) {
      return kCancel;
    }
    return static_cast<DWORD>(policy_.retryAfter.count());
  }

  // Keeps the window painted while a call waits, without acting on the user's input; the watch
  // hears how long the call has been out and may give it up.
  DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD elapsed, DWORD) override {
    if (CallWatch* watch = currentCallWatch()) {
      if (watch->cancelWanted(std::chrono::milliseconds(elapsed))) return PENDINGMSG_CANCELCALL;
      watch->stillWaiting(std::chrono::milliseconds(elapsed));
    }
    return PENDINGMSG_WAITDEFPROCESS;
  }

 private:
  ~RetryingFilter() = default;
  RetryPolicy policy_;
};

thread_local MessageFilterRegistration::Waker* threadWaker = nullptr;

}  // namespace

// A thread of its own that posts an empty message to the registering thread while one of its
// calls is out: COM's modal loop hands each arrival to MessagePending.
struct MessageFilterRegistration::Waker {
  explicit Waker(std::chrono::milliseconds every)
      : thread_(GetCurrentThreadId()), every_(every), worker_([this] { run(); }) {}
  ~Waker() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, every_, [this] { return ended_; })) {
      if (calls_ > 0) PostThreadMessageW(thread_, WM_NULL, 0, 0);
    }
  }

  DWORD thread_;
  std::chrono::milliseconds every_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  std::atomic<int> calls_{0};
  Waker* previous_ = nullptr;
  std::thread worker_;  // last: it starts once the rest is set up
};

MessageFilterRegistration::MessageFilterRegistration(RetryPolicy policy) {
  const auto filter = ComPtr<IMessageFilter>::adopt(new RetryingFilter(policy));
  // COM keeps its own reference to the filter for as long as it is registered.
  const HRESULT hr = CoRegisterMessageFilter(filter.get(), previous_.put());
  if (FAILED(hr)) throw AutomationError::failedStatus(static_cast<std::uint32_t>(hr));
  waker_ = std::make_unique<Waker>(policy.wakeEvery);
  waker_->previous_ = std::exchange(threadWaker, waker_.get());
}

MessageFilterRegistration::~MessageFilterRegistration() {
  threadWaker = waker_->previous_;
  waker_.reset();
  // COM hands back its reference to ours, and takes one of its own to the previous filter.
  ComPtr<IMessageFilter> ours;
  CoRegisterMessageFilter(previous_.get(), ours.put());
}

OutgoingCall::OutgoingCall() : waker_(threadWaker) {
  if (waker_) ++waker_->calls_;
}

OutgoingCall::~OutgoingCall() {
  if (waker_) --waker_->calls_;
}

}  // namespace automation::com
