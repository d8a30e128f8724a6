#include "batch/PrintRun.h"

#include <algorithm>
#include <string>

#include "base/Utf.h"
#include "batch/CopySteps.h"
#include "batch/RunWatch.h"
#include "batch/TemplateSession.h"
#include "batch/TextRules.h"

namespace batch {

namespace {

constexpr std::chrono::milliseconds kPauseRound{100};

// A stop asked for during the pause ends it after the round under way; true when it did. The
// first question comes before any sleep: a stop asked for while the copy was made sleeps no round.
bool pausedUntilStopped(RunHost& host, std::chrono::milliseconds length) {
  if (host.stopRequested()) return true;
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

// The copies, one per non-blank name; true when a stop ended them early.
bool printCopies(RunHost& host, RunWatch& watch, TqozWord& word, const RunSettings& settings, RunOutcome& outcome) {
  PrintedCopy printed;
  CopyOutput& output = settings.output ? *settings.output : printed;

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  Progress progress{.number = 0, .total = countNames(host, count)};
  for (int i = 0; i < count; ++i) {
    const std::u16string name = nameOf(host.nameLine(i));
    if (name.empty()) continue;
    // Also before the first name: a stop asked for while Word started prints nothing.
    if (host.stopRequested()) return true;

    watch.show(u"状态：正在打印" + name);
    ++progress.number;
    // A line that was blank when counted may hold a name by now.
    progress.total = std::max(progress.total, progress.number);
    host.nameStarted(progress);
    const CopyRecord copy = recordFor(host, name);
    fill(word, copy);
    watch.callReturned();
    output.output(word, copy);
    watch.callReturned();
    ++outcome.printed;
    if (pausedUntilStopped(host, settings.pause)) return true;
  }
  return false;
}

std::u16string stoppedStatus(int printed) {
  return u"状态：已停止，打印了 " + base::fromUtf8(std::to_string(printed)) + u" 份";
}

}  // namespace

RunOutcome runBatchPrint(RunHost& host, const RunSettings& settings) {
  // Stopped before it began (while a front end still read its names): Word is not even started.
  if (host.stopRequested()) {
    host.setStatus(stoppedStatus(0));
    return {.printed = 0, .stopped = true};
  }
  RunWatch watch(host, settings.slowCallNotice);
  const automation::CallWatchRegistration watching(watch);
  RunOutcome outcome;
  const SessionEnd end = withTemplate(host, watch, true, [&](TqozWord& word) {
    return printCopies(host, watch, word, settings, outcome);
  });
  outcome.stopped = end.stopped;
  outcome.wordLeftAsIs = end.wordLeftAsIs;
  if (outcome.wordLeftAsIs) {
    host.setStatus(stoppedStatus(outcome.printed) + u"；" + end.application + u" 没有响应，已保持原样：请到 " +
                   end.application + u" 的窗口中处理它");
  } else {
    host.setStatus(outcome.stopped ? stoppedStatus(outcome.printed) : u"状态：完成任务");
  }
  return outcome;
}

}  // namespace batch
