#include "WordServer.h"

#include "model/Objects.h"

namespace wordserver {

automation::ServerRegistration registerWordApplication() {
  return automation::registerServer(u"Word.application", [] {
    return makeApplication(std::make_shared<WordSession>()).asObject();
  });
}

}  // namespace wordserver
