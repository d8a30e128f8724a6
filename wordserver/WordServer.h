#pragma once
// "Word.application" where Microsoft Word is absent: LibreOffice Writer behind Word's member names.

#include "automation/ObjectFactory.h"

namespace wordserver {

// Registers the server under "Word.application" for as long as the registration lives. Each
// object created from it runs one private office process of its own.
[[nodiscard]] automation::ServerRegistration registerWordApplication();

}  // namespace wordserver

namespace wordserver {

// For a program about to exit at once: kills every office this process started and removes
// what their runs made on disk (private folders, pipes, half-written copies). From any thread
// that is not a signal handler.
void endAllNow() noexcept;

}  // namespace wordserver
