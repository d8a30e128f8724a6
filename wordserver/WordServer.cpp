#include "WordServer.h"

#include "files/ScratchFiles.h"
#include "model/Objects.h"
#include "office/RunFolder.h"

namespace wordserver {

automation::ServerRegistration registerWordApplication() {
  return automation::registerServer(u"Word.application", [] {
    return makeApplication(std::make_shared<WordSession>()).asObject();
  });
}

void endAllNow() noexcept {
  RunFolder::endAllNow();
  files::removeScratchFilesNow();
}

}  // namespace wordserver
