#pragma once
// Waiting for a call that a server runs on a thread of its own. On Windows COM's modal loop and
// the message filter do this for Word; for a server of ours the front end installs a hook on the
// thread it calls from, so that its window stays painted while the server works. A thread
// without a hook simply blocks.

#include <chrono>
#include <functional>

namespace automation {

// A call under way on the server's thread, as the waiting caller sees it.
class PendingCall {
 public:
  virtual ~PendingCall() = default;
  virtual bool finished() const = 0;
  // wake runs once: on the thread that finishes the call, or here at once when it has finished.
  // It must not block; waking an event loop is what it is for.
  virtual void whenFinished(std::function<void()> wake) = 0;
  // Blocks until the call has finished or the time is up; true when it has finished.
  virtual bool waitFor(std::chrono::milliseconds limit) = 0;
};

class WaitHook {
 public:
  virtual ~WaitHook() = default;
  // Returns once call.finished(). What the hook handles meanwhile may make calls of its own,
  // which wait in the hook again, nested.
  virtual void wait(PendingCall& call) = 0;
};

// Installs the hook for the calls of this thread for as long as it lives; the one before comes
// back afterwards.
class WaitHookRegistration {
 public:
  explicit WaitHookRegistration(WaitHook& hook);
  ~WaitHookRegistration();
  WaitHookRegistration(const WaitHookRegistration&) = delete;
  WaitHookRegistration& operator=(const WaitHookRegistration&) = delete;

 private:
  WaitHook* previous_;
};

// Waits for the call in this thread's hook, or blocks when the thread has none.
void waitForCall(PendingCall& call);

}  // namespace automation
