#pragma once
// The office's questions while it loads a document, answered with nobody at the keyboard: a
// request for a password is refused and remembered, so that the caller can say why the document
// did not open; any other question is left unanswered, as when no handler is given.

#include <atomic>

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

namespace wordserver {

class LoadInteraction : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
 public:
  void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest>& request) override;

  bool passwordRequested() const { return passwordRequested_; }

 private:
  std::atomic<bool> passwordRequested_{false};  // set on one of the bridge's threads
};

}  // namespace wordserver
