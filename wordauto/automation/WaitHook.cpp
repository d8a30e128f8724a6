/*
 * Keeps one current hook per thread; registrations chain through previous_, so they must end in
 * reverse order on their own thread.
 */
#include "wordauto/automation/WaitHook.h"

namespace automation {

namespace {
thread_local WaitHook* installed = nullptr;
}  // namespace

WaitHookRegistration::WaitHookRegistration(WaitHook& hook) : previous_(installed) { installed = &hook; }

WaitHookRegistration::~WaitHookRegistration() { installed = previous_; }

void waitForCall(PendingCall& call) {
  if (installed) {
    installed->wait(call);
    return;
  }
  // An hour without an answer just starts another wait.
  while (!call.waitFor(std::chrono::hours(1))) {
  }
}

}  // namespace automation
