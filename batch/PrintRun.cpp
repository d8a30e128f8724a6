#include "batch/PrintRun.h"

#include <algorithm>
#include <string>

#include "base/Utf.h"
#include "batch/CopyCheck.h"
#include "batch/CopySteps.h"
#include "batch/RunWatch.h"
#include "batch/TemplateSession.h"
#include "batch/TextRules.h"
#include "files/CopyFileNames.h"

namespace batch {

namespace {

constexpr std::chrono::milliseconds kPauseRound{100};

// A stop asked for during the pause ends it after the round under way; true when it did. The
// first question comes before any sleep: a stop asked for while the copy was made sleeps no round.
// A pause of no length is one message-pump step.
bool pausedUntilStopped(RunHost& host, std::chrono::milliseconds length) {
  if (host.stopRequested()) return true;
  // Without a wait, the window still takes what was done meanwhile (a close, a click) between copies.
  if (length <= std::chrono::milliseconds::zero()) {
    host.processMessages();
    return host.stopRequested();
  }
  for (auto left = length; left > std::chrono::milliseconds::zero(); left -= kPauseRound) {
    host.sleep(std::min(left, kPauseRound));
    host.processMessages();
    if (host.stopRequested()) return true;
  }
  return false;
}

// The non-blank names among the first count lines, as the list stands now.
int countNames(RunHost& host, int count, bool split) {
  int names = 0;
  for (int i = 0; i < count; ++i) {
    if (!lineFields(host.nameLine(i), split).front().empty()) ++names;
  }
  return names;
}

// The copies, one per non-blank name from the first one asked for; true when a stop ended them
// early. outcome.goOnFrom follows the names put out.
bool printCopies(RunHost& host, RunWatch& watch, TqozWord& word, const RunSettings& settings, RunOutcome& outcome,
                 std::u16string& current, int& counted) {
  PrintedCopy printed;
  CopyOutput& output = settings.output ? *settings.output : printed;
  output.begin(word);
  requireFieldCells(word, settings.furtherFields);
  const bool split = !settings.furtherFields.empty();

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  Progress progress{.number = 0, .total = countNames(host, count, split)};
  counted = progress.total;
  // The numbers in the copies' names all have as many digits as the last one needs.
  const int numberWidth = files::copyNumberWidth(std::max(progress.total, settings.firstName));
  int ordinal = 0;  // the name's place among the list's non-blank names
  for (int i = 0; i < count; ++i) {
    const std::vector<std::u16string> fields = lineFields(host.nameLine(i), split);
    const std::u16string& name = fields.front();
    if (name.empty() || ++ordinal < settings.firstName) continue;
    // Also before the first name: a stop asked for while Word started prints nothing.
    if (host.stopRequested()) return true;

    watch.show(u"状态：正在打印" + name);
    current = name;
    progress.number = ordinal;
    // A line that was blank when counted may hold a name by now.
    progress.total = std::max(progress.total, progress.number);
    counted = progress.total;
    host.nameStarted(progress);
    CopyRecord copy = recordFor(host, fields, settings.furtherFields);
    copy.number = ordinal;
    copy.title = files::copyStem(ordinal, numberWidth, name);
    // Nothing goes out that Word does not hold as it was written; Word's cells are let go again
    // once read.
    requireFilledAsWritten(word, copy, fill(word, copy), output.heldBack());
    watch.callReturned();
    output.output(word, copy);
    watch.callReturned();
    ++outcome.printed;
    outcome.goOnFrom = ordinal + 1;
    current.clear();
    if (pausedUntilStopped(host, settings.pause)) return true;
  }
  return false;
}

// None when the list as the run counted it holds no name from there on; as asked for when the
// run ended before it counted.
void settleGoOn(RunOutcome& outcome, int counted) {
  if (counted > 0 && outcome.goOnFrom > counted) outcome.goOnFrom = 0;
}

std::u16string stoppedStatus(int printed) {
  return u"状态：已停止，打印了 " + base::fromUtf8(std::to_string(printed)) + u" 份";
}

}  // namespace

std::u16string goOnText(const RunOutcome& outcome) {
  if (outcome.goOnFrom <= 1) return {};  // from the top is where a run starts anyway
  return u"；从第 " + base::fromUtf8(std::to_string(outcome.goOnFrom)) + u" 个姓名继续";
}

RunOutcome runBatchPrint(RunHost& host, const RunSettings& settings, RunOutcome* soFar) {
  RunOutcome outcome{.goOnFrom = std::max(1, settings.firstName)};
  const auto report = [&] {
    if (soFar) *soFar = outcome;
    return outcome;
  };
  // Stopped before it began (while a front end still read its names): Word is not even started.
  if (host.stopRequested()) {
    outcome.stopped = true;
    host.setStatus(stoppedStatus(0) + goOnText(outcome));
    return report();
  }
  RunWatch watch(host, settings.slowCallNotice);
  const automation::CallWatchRegistration watching(watch);
  SessionEnd end;
  std::u16string current;  // the name whose copy is under way
  int counted = 0;          // the names the run counted, 0 before it did
  try {
    end = withTemplate(host, watch, true, [&](TqozWord& word) {
      return printCopies(host, watch, word, settings, outcome, current, counted);
    });
  } catch (...) {
    settleGoOn(outcome, counted);
    report();
    // Where a part of the list is done, the status says where to go on, and still names the
    // name that failed.
    if (!goOnText(outcome).empty()) {
      host.setStatus(u"状态：" + (current.empty() ? u"出错" : u"打印" + current + u"时出错") + u"，已打印 " +
                     base::fromUtf8(std::to_string(outcome.printed)) + u" 份" + goOnText(outcome));
    }
    throw;
  }
  outcome.stopped = end.stopped;
  outcome.wordLeftAsIs = end.wordLeftAsIs;
  if (outcome.stopped) {
    settleGoOn(outcome, counted);
  } else {
    outcome.goOnFrom = 0;
  }
  if (outcome.wordLeftAsIs) {
    host.setStatus(stoppedStatus(outcome.printed) + goOnText(outcome) + u"；" + end.application +
                   u" 没有响应，已保持原样：请到 " + end.application + u" 的窗口中处理它");
  } else {
    host.setStatus(outcome.stopped ? stoppedStatus(outcome.printed) + goOnText(outcome) : u"状态：完成任务");
  }
  return report();
}

}  // namespace batch
