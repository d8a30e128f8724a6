#pragma once
// While a MessageFilterRegistration lives, calls from this thread that a busy server (Word with
// a dialog open, or still starting) rejects for now are sent again, quietly. With a CallWatch
// installed on the thread they are sent again until they go through or the watch gives them up,
// and a call that has had no answer yet is reported to the watch and can be given up; without
// one a rejected call is given up after a while. Create it after CoInitialize, on the thread that
// talks to Word, and let it go before CoUninitialize.

#include <chrono>
#include <memory>

#include "wordauto/automation/com/ComOwners.h"

namespace automation::com {

struct RetryPolicy {
  std::chrono::milliseconds retryAfter{100};
  // Without a watch: then the call fails with RPC_E_CALL_REJECTED.
  std::chrono::milliseconds giveUpAfter{60'000};
  // How often the thread is woken while a call is out, so the watch is asked even when no
  // window message arrives (a console program has none).
  std::chrono::milliseconds wakeEvery{250};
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

  struct Waker;

 private:
  ComPtr<IMessageFilter> previous_;
  std::unique_ptr<Waker> waker_;
};

// Marks a call from this thread as under way for as long as it lives, so that the filter's
// registration wakes the thread while it waits.
class OutgoingCall {
 public:
  OutgoingCall();
  ~OutgoingCall();
  OutgoingCall(const OutgoingCall&) = delete;
  OutgoingCall& operator=(const OutgoingCall&) = delete;

 private:
  MessageFilterRegistration::Waker* waker_;
};

}  // namespace automation::com
