#include "automation/com/MessageFilter.h"

#include <objbase.h>

#include "automation/AutomationError.h"
#include "automation/com/ComObject.h"
#include "automation/com/ComOwners.h"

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
    if (std::chrono::milliseconds(elapsed) >= policy_.giveUpAfter) return kCancel;
    return static_cast<DWORD>(policy_.retryAfter.count());
  }

  // Keeps the window painted while a call waits, without acting on the user's input.
  DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

 private:
  ~RetryingFilter() = default;
  RetryPolicy policy_;
};

}  // namespace

MessageFilterRegistration::MessageFilterRegistration(RetryPolicy policy) {
  const auto filter = ComPtr<IMessageFilter>::adopt(new RetryingFilter(policy));
  // COM keeps its own reference to the filter for as long as it is registered.
  const HRESULT hr = CoRegisterMessageFilter(filter.get(), previous_.put());
  if (FAILED(hr)) throw AutomationError::failedStatus(static_cast<std::uint32_t>(hr));
}

MessageFilterRegistration::~MessageFilterRegistration() {
  // COM hands back its reference to ours, and takes one of its own to the previous filter.
  ComPtr<IMessageFilter> ours;
  CoRegisterMessageFilter(previous_.get(), ours.put());
}

}  // namespace automation::com
