#pragma once
// What the calling thread hears while one of its calls into a server in another process has not
// returned yet, and how it can give the call up. On Windows COM's message filter asks the watch
// installed on the thread; a thread without one waits as COM's default has it.

#include <chrono>

namespace automation {

class CallWatch {
 public:
  virtual ~CallWatch() = default;
  // The server turns calls away for now (Word with a dialog or a menu open); they are sent again
  // until it takes them or the call is given up.
  virtual void serverBusy() = 0;
  // The call has had no answer for this long; called again as the wait goes on.
  virtual void stillWaiting(std::chrono::milliseconds elapsed) = 0;
  // True: give up the call under way, out for elapsed (or one turned away that long); it fails
  // with a cancelled or rejected status.
  virtual bool cancelWanted(std::chrono::milliseconds elapsed) = 0;
};

// Installs the watch for the calls of this thread for as long as it lives; the one before comes
// back afterwards.
class CallWatchRegistration {
 public:
  explicit CallWatchRegistration(CallWatch& watch);
  ~CallWatchRegistration();
  CallWatchRegistration(const CallWatchRegistration&) = delete;
  CallWatchRegistration& operator=(const CallWatchRegistration&) = delete;

 private:
  CallWatch* previous_;
};

// This thread's watch, or nullptr.
CallWatch* currentCallWatch();

}  // namespace automation
