#include "WordServer.h"

#include <stop_token>

#include "automation/ServerThread.h"
#include "files/ScratchFiles.h"
#include "model/Objects.h"
#include "office/OfficeStandby.h"
#include "office/RunFolder.h"

namespace wordserver {

struct WordApplicationServer::State {
  std::stop_source ending;
  // These two belong to the server's thread.
  OfficeStandby standby;
  bool keepReady = false;
  // Last, so that it ends first: what is still queued finds the rest in place.
  automation::ServerThread thread;

  // Queued, so that whoever asked does not wait for an office to start.
  static void prepareLater(const std::shared_ptr<State>& self) {
    self->thread.post([weak = std::weak_ptr<State>(self)] {
      const auto state = weak.lock();
      if (!state || !state->keepReady || state->ending.stop_requested()) return;
      state->standby.prepare(state->ending.get_token());
    });
  }

  static automation::Variant createApplication(const std::shared_ptr<State>& self) {
    return self->thread.serve(self->thread.run([&] {
      auto session = std::make_shared<WordSession>(self->standby.take());
      // The next run gets a fresh office, never one that printed before.
      session->whenQuit = [weak = std::weak_ptr<State>(self)] {
        const auto state = weak.lock();
        if (!state || !state->keepReady) return;
        try {
          prepareLater(state);
        } catch (...) {
          // The server is ending: nothing to prepare for.
        }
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
  registration_ = {};
  // An office still starting ahead is abandoned; one that waits is ended, on the thread that
  // started it.
  state_->ending.request_stop();
  state_->thread.run([&] {
    state_->keepReady = false;
    state_->standby.end();
  });
}

void WordApplicationServer::keepOfficeReady() {
  state_->thread.post([state = state_.get()] { state->keepReady = true; });
  State::prepareLater(state_);
}

WordApplicationServer registerWordApplication() { return WordApplicationServer(); }

void endAllNow() noexcept {
  RunFolder::endAllNow();
  files::removeScratchFilesNow();
}

}  // namespace wordserver
