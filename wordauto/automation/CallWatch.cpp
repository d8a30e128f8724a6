#include "wordauto/automation/CallWatch.h"

namespace automation {

namespace {
thread_local CallWatch* installed = nullptr;
}  // namespace

CallWatchRegistration::CallWatchRegistration(CallWatch& watch) : previous_(installed) { installed = &watch; }

CallWatchRegistration::~CallWatchRegistration() { installed = previous_; }

CallWatch* currentCallWatch() { return installed; }

}  // namespace automation
