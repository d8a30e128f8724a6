#pragma once
// The batch print run behind "开始打印": the template opened once; then for every non-blank name
// a copy (CopySteps.h): its record read from the boxes, the template's cells filled from it, and
// the copy put out (Word prints it), then a pause of about five seconds; the template closed at
// the end. Word's start and end are the template session's (TemplateSession.h).

#include <chrono>
#include <filesystem>
#include <vector>

#include "batch/CopySteps.h"
#include "batch/Photos.h"
#include "batch/PlaceholderFill.h"
#include "batch/RunHost.h"
#include "batch/TemplateSession.h"

namespace batch {

struct RunSettings {
  // The wait after each printed name, taken as rounds of a sleep of at most 100 ms followed by
  // one message-pump step, as many rounds as the length needs.
  std::chrono::milliseconds pause{5000};
  // How long a call into Word may go unanswered before the status line says that Word may be
  // showing a dialog.
  std::chrono::milliseconds slowCallNotice{15000};
  // Where each filled copy goes; without one, Word prints it.
  CopyOutput* output = nullptr;
  // The run starts with this one of the list's non-blank names, from 1, and numbers the copies
  // from it, so that a run that went on from where another stopped numbers its copies alike.
  int firstName = 1;
  // The cells a line's second, third, … fields go into. None, and no placeholder of the
  // template's takes a further field: a line is one name, tabs and all.
  std::vector<FieldCell> furtherFields{};
  // The list's first line names its columns, as placeholders may name them: it is no name.
  bool headerRow = false;
  // Placeholders given a field by hand (in the preview), whatever they name.
  std::vector<PlaceholderField> placeholderFields{};
  // Where a further field that names a picture file by a relative path finds it.
  std::filesystem::path photoFolder{};
  // Makes the photos ready in place of the photo folder's files (a test's own).
  PhotoMaker* photoMaker = nullptr;
};

struct RunOutcome {
  int printed = 0;       // copies printed
  bool stopped = false;  // a stop ended it early, if only by cutting the last pause short
  // Stopped while Word did not answer: Word was let go as it was, neither closed nor quit.
  bool wordLeftAsIs = false;
  // The name to go on from (for RunSettings::firstName), 0 when none of the list is left.
  int goOnFrom = 0;
};

// Runs to the end of the list, or until the host asks to stop: before Word starts, before each
// name, in every round of a pause, and during a call that Word does not answer, which is then
// given up. On any failure Word is shut down without saving before the failure propagates; its
// text is what the error box shows, and the status says how many were printed and where to go
// on from. soFar, when given, follows the run as it goes, so that a failed run's caller knows it.
RunOutcome runBatchPrint(RunHost& host, const RunSettings& settings = {}, RunOutcome* soFar = nullptr);

// "；从第 N 个姓名继续" for a run that ended before the end of its list, empty when there is
// nothing left or it would start from the top anyway.
std::u16string goOnText(const RunOutcome& outcome);

}  // namespace batch
