#include "wordserver/office/LoadInteraction.h"

#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>

namespace wordserver {

using css::uno::Reference;

void LoadInteraction::handle(const Reference<css::task::XInteractionRequest>& request) {
  // Every kind of password request (the office's own formats, Word's, the master password)
  // derives from this one.
  css::task::PasswordRequest password;
  if (!(request->getRequest() >>= password)) return;
  passwordRequested_ = true;
  for (const auto& continuation : request->getContinuations()) {
    Reference<css::task::XInteractionAbort> abort(continuation, css::uno::UNO_QUERY);
    if (abort.is()) {
      abort->select();
      return;
    }
  }
}

}  // namespace wordserver
