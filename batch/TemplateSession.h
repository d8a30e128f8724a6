#pragma once
// Word started for a job on the template the host names, the template opened in it, and both let
// go again however the job ends: what the print run and the list of the template's cells share.
// While Word works the watch shows why a call takes long, and a stop asked for meanwhile gives
// the call up and Word is let go as it is.

#include <chrono>
#include <functional>
#include <string>

#include "base/Failure.h"
#include "batch/RunHost.h"
#include "batch/RunWatch.h"

class TqozWord;

namespace batch {

// Word could not be started, or the template could not be opened.
class RunError : public base::Failure {
 public:
  using Failure::Failure;
};

struct SessionEnd {
  bool stopped = false;       // the job said so, or a call Word did not answer was given up
  bool wordLeftAsIs = false;  // that call was given up: Word was neither closed nor quit
  std::u16string application = u"Word";  // what answered, as the texts name it
};

// Starts Word (shown or hidden), reads the template's box once Word has started and opens it;
// then work, which returns true when a stop ended it early; then closes the template and lets
// Word go. A failure shuts Word down without saving and reaches the caller with the user's text
// (RunError for a Word that did not start or a template that did not open).
SessionEnd withTemplate(RunHost& host, RunWatch& watch, bool showWord,
                        const std::function<bool(TqozWord& word)>& work);

// A look at the template that writes nothing for good: unless a stop was asked for already,
// Word started hidden under a watch of its own, the status shown while work reads the open
// template, and Word let go again.
SessionEnd lookAtTemplate(RunHost& host, std::chrono::milliseconds slowCallNotice, const std::u16string& status,
                          const std::function<void(TqozWord& word)>& work);

}  // namespace batch
