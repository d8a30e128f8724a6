#include "batch/PrintRun.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Utf.h"
#include "batch/CopySteps.h"
#include "batch/RunWatch.h"
#include "batch/TemplatePath.h"
#include "batch/TextRules.h"
#include "batch/WordFailureText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {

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

// A call into Word given up because the user asked to stop while Word did not answer.
struct GivenUp {};

// The advice for a failure that comes with only the system's words for its status; the server's
// own words say it best.
std::optional<std::u16string> adviceFor(std::uint32_t status, bool described, const std::u16string& application) {
  if (described) return std::nullopt;
  return adviceForStatus(status, application);
}

// Word's failure with the advice for its status, where there is one.
[[noreturn]] void throwExplained(const std::u16string& application) {
  const auto [status, described] = automation::currentFailureStatus();
  if (const auto advice = adviceFor(status, described, application)) throw RunError(*advice);
  throw;
}

void printNames(RunHost& host, RunWatch& watch, TqozWord& word, const RunSettings& settings, RunOutcome& outcome) {
  if (!word.isStarted()) {
    if (isGivenUp(word.lastFailureStatus()) && host.stopRequested()) throw GivenUp{};
    if (const auto advice = adviceFor(word.lastFailureStatus(), word.lastFailureDescribed(), u"Word")) {
      throw RunError(*advice);
    }
    throw RunError(u"无法启动 Word：" + word.lastFailure());
  }
  const std::u16string& application = word.applicationName();
  watch.setApplication(application);
  host.applicationStarted(application, word.wasRunningBefore());

  const std::u16string path = templatePathForWord(host.templatePath());
  word.openfile(path);
  watch.callReturned();
  if (!word.isDocumentOpen()) {
    if (isGivenUp(word.lastFailureStatus()) && host.stopRequested()) throw GivenUp{};
    const auto advice = adviceFor(word.lastFailureStatus(), word.lastFailureDescribed(), application);
    throw RunError(u"无法打开模板文件“" + path + u"”：" + (advice ? *advice : withoutPath(word.lastFailure(), path)));
  }

  PrintedCopy printed;
  CopyOutput& output = settings.output ? *settings.output : printed;

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  Progress progress{.number = 0, .total = countNames(host, count)};
  for (int i = 0; i < count; ++i) {
    const std::u16string name = nameOf(host.nameLine(i));
    if (name.empty()) continue;
    // Also before the first name: a stop asked for while Word started prints nothing.
    if (host.stopRequested()) {
      outcome.stopped = true;
      break;
    }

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
    if (pausedUntilStopped(host, settings.pause)) {
      outcome.stopped = true;
      break;
    }
  }

  word.closefile();
  word.free();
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
  TqozWord word(true);
  watch.callReturned();
  RunOutcome outcome;
  try {
    printNames(host, watch, word, settings, outcome);
  } catch (const GivenUp&) {
    word.abandon();
    outcome.stopped = outcome.wordLeftAsIs = true;
  } catch (...) {
    if (isGivenUp(automation::currentFailureStatus().code) && host.stopRequested()) {
      // A further call would wait for Word as this one did.
      word.abandon();
      outcome.stopped = outcome.wordLeftAsIs = true;
    } else {
      shutDownQuietly(word);
      throwExplained(word.applicationName());
    }
  }
  if (outcome.wordLeftAsIs) {
    host.setStatus(stoppedStatus(outcome.printed) + u"；" + word.applicationName() + u" 没有响应，已保持原样：请到 " +
                   word.applicationName() + u" 的窗口中处理它");
  } else {
    host.setStatus(outcome.stopped ? stoppedStatus(outcome.printed) : u"状态：完成任务");
  }
  return outcome;
}

}  // namespace batch
