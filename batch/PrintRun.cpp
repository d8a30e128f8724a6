#include "PrintRun.h"

#include <algorithm>
#include <string>

#include "TextRules.h"
#include "automation/Utf.h"
#include "qozWord.h"

namespace batch {

namespace {

constexpr std::int32_t kFirstTable = 1;
constexpr std::chrono::milliseconds kPauseRound{100};

// A failure must not leave Word running with the template open; what went wrong first is what
// the user is told, so failures of this clean-up are dropped.
void shutDownQuietly(TqozWord& word) {
  try {
    word.closefile();
  } catch (...) {
  }
  try {
    word.free();
  } catch (...) {
  }
}

// A stop asked for during the pause ends it after the round under way; true when it did.
bool pausedUntilStopped(RunHost& host, std::chrono::milliseconds length) {
  for (auto left = length; left > std::chrono::milliseconds::zero(); left -= kPauseRound) {
    host.sleep(std::min(left, kPauseRound));
    host.processMessages();
    if (host.stopRequested()) return true;
  }
  return false;
}

// The non-blank names among the first count lines, as the list stands now.
int countNames(RunHost& host, int count) {
  int names = 0;
  for (int i = 0; i < count; ++i) {
    if (!nameOf(host.nameLine(i)).empty()) ++names;
  }
  return names;
}

// Returns how many copies were printed; stopped tells whether a stop ended the run early.
int printNames(RunHost& host, TqozWord& word, const RunSettings& settings, bool& stopped) {
  if (!word.isStarted()) throw RunError(u"无法启动 Word：" + word.lastFailure());

  const std::u16string path = host.templatePath();
  word.openfile(path);
  if (!word.isDocumentOpen()) {
    throw RunError(u"无法打开模板文件“" + path + u"”：" + word.lastFailure());
  }

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  Progress progress{.number = 0, .total = countNames(host, count)};
  int printed = 0;
  for (int i = 0; i < count; ++i) {
    const std::u16string name = nameOf(host.nameLine(i));
    if (name.empty()) continue;
    // Also before the first name: a stop asked for while Word started prints nothing.
    if (host.stopRequested()) {
      stopped = true;
      break;
    }

    host.setStatus(u"状态：正在打印" + name);
    ++progress.number;
    // A line that was blank when counted may hold a name by now.
    progress.total = std::max(progress.total, progress.number);
    host.nameStarted(progress);
    const std::int32_t column = toInteger(host.columnText());
    const std::u16string cellText = host.prefixText() + name;
    const std::int32_t row = toInteger(host.rowText());
    word.cellvalue(kFirstTable, row, column, cellText);
    word.Print();
    ++printed;
    if (pausedUntilStopped(host, settings.pause)) {
      stopped = true;
      break;
    }
  }

  word.closefile();
  word.free();
  return printed;
}

std::u16string stoppedStatus(int printed) {
  return u"状态：已停止，打印了 " + automation::fromUtf8(std::to_string(printed)) + u" 份";
}

}  // namespace

RunOutcome runBatchPrint(RunHost& host, const RunSettings& settings) {
  // Stopped before it began (while a front end still read its names): Word is not even started.
  if (host.stopRequested()) {
    host.setStatus(stoppedStatus(0));
    return {.printed = 0, .stopped = true};
  }
  TqozWord word(true);
  RunOutcome outcome;
  try {
    outcome.printed = printNames(host, word, settings, outcome.stopped);
  } catch (...) {
    shutDownQuietly(word);
    throw;
  }
  host.setStatus(outcome.stopped ? stoppedStatus(outcome.printed) : u"状态：完成任务");
  return outcome;
}

}  // namespace batch
