#pragma once
// "Word.application" where Microsoft Word is absent: LibreOffice Writer behind Word's member
// names. As with Word out of process, every request runs on a thread of the server's own while
// the caller waits in its thread's wait hook (automation/WaitHook.h), or simply blocks.

#include <memory>

#include "wordauto/automation/ObjectFactory.h"

namespace wordserver {

// Keeps the server registered for as long as it lives; each object created from it runs one
// private office process of its own. At its end the server's thread ends too, with any office
// started ahead.
class WordApplicationServer {
 public:
  WordApplicationServer();
  ~WordApplicationServer();
  WordApplicationServer(WordApplicationServer&&) noexcept = default;
  WordApplicationServer& operator=(WordApplicationServer&&) = delete;

  // From now on an office is started ahead, in the background: the next "Word.application"
  // adopts it instead of waiting for one, and when that one quits, another is started, so no
  // two sessions share an office. It costs an idle office's memory meanwhile.
  void keepOfficeReady();

 private:
  struct State;
  std::shared_ptr<State> state_;
  automation::ServerRegistration registration_;
};

[[nodiscard]] WordApplicationServer registerWordApplication();

// For a program about to exit at once: kills every office this process started and removes
// what their runs made on disk (private folders, pipes, half-written copies). From any thread
// that is not a signal handler.
void endAllNow() noexcept;

}  // namespace wordserver
