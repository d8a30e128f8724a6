/*
 * Registers a factory for Word.application and builds each application on the server's thread.
 * createApplication takes an office from the standby, wraps it in a session and returns the
 * application made from it; the session's quit hook refills the standby while keepReady is set.
 * The factory and the hook hold the shared state weakly, so neither keeps it alive.
 */
#include "wordserver/WordServer.h"

#include <atomic>

#include "files/ScratchFiles.h"
#include "wordauto/automation/ServerThread.h"
#include "wordserver/model/Objects.h"
#include "wordserver/office/OfficeStandby.h"
#include "wordserver/office/RunFolder.h"

namespace wordserver {

struct WordApplicationServer::State {
  OfficeStandby standby;
  std::atomic<bool> keepReady = false;
  // Last, so that it ends first: what is still queued finds the rest in place.
  automation::ServerThread thread;

  static automation::Variant createApplication(const std::shared_ptr<State>& self) {
    return self->thread.serve(self->thread.run([&] {
      auto session = std::make_shared<WordSession>(self->standby.take());
      // The next run gets a fresh office, never one that printed before.
      session->whenQuit = [weak = std::weak_ptr<State>(self)] {
        const auto state = weak.lock();
        if (state && state->keepReady) state->standby.prepare();
      };
      return makeApplication(std::move(session));
    }));
  }
};

WordApplicationServer::WordApplicationServer() : state_(std::make_shared<State>()) {
  registration_ = automation::registerServer(
      u"Word.application", [weak = std::weak_ptr<State>(state_)]() -> std::shared_ptr<automation::Dispatch> {
        const auto state = weak.lock();
        if (!state) return nullptr;
        return State::createApplication(state).asObject();
      });
}

WordApplicationServer::~WordApplicationServer() {
  if (!state_) return;  // moved from
  // Unregistering comes first, so that no new application is requested from this server while it
  // winds down; clearing keepReady then stops a later quit from starting another office.
  registration_ = {};
  state_->keepReady = false;
}

void WordApplicationServer::keepOfficeReady() {
  state_->keepReady = true;
  state_->standby.prepare();
}

WordApplicationServer registerWordApplication() { return WordApplicationServer(); }

void endAllNow() noexcept {
  RunFolder::endAllNow();
  files::removeScratchFilesNow();
}

}  // namespace wordserver
