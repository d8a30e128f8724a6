#pragma once
// While a MessageFilterRegistration lives, calls from this thread that a busy server (Word with
// a dialog open, or still starting) rejects for now are sent again, quietly, for a while.
// Create it after CoInitialize, on the thread that talks to Word, and let it go before
// CoUninitialize.

#include <chrono>

#include "automation/com/ComOwners.h"

namespace automation::com {

struct RetryPolicy {
  std::chrono::milliseconds retryAfter{100};
  std::chrono::milliseconds giveUpAfter{60'000};  // then the call fails with RPC_E_CALL_REJECTED
};

class MessageFilterRegistration {
 public:
  // Fails with the status's text when the thread cannot have a filter (not a single-threaded
  // apartment, or COM not initialised).
  explicit MessageFilterRegistration(RetryPolicy policy = {});
  MessageFilterRegistration(const MessageFilterRegistration&) = delete;
  MessageFilterRegistration& operator=(const MessageFilterRegistration&) = delete;
  // Puts back the filter that was there before.
  ~MessageFilterRegistration();

 private:
  ComPtr<IMessageFilter> previous_;
};

}  // namespace automation::com
