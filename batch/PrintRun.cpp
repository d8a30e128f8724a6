#include "batch/PrintRun.h"

#include <algorithm>
#include <string>

#include "base/Utf.h"
#include "batch/CopyCheck.h"
#include "batch/CopySteps.h"
#include "batch/NameLines.h"
#include "batch/PhotoFiles.h"
#include "batch/PlaceholderFill.h"
#include "batch/RunWatch.h"
#include "batch/TemplateSession.h"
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

std::u16string stoppedStatus(int printed) {
  return u"状态：已停止，打印了 " + base::fromUtf8(std::to_string(printed)) + u" 份";
}

// One run over the list: what it has done so far, which a failure's status and the caller's
// soFar are made from.
class CopyRun {
 public:
  CopyRun(RunHost& host, const RunSettings& settings, RunWatch& watch, RunOutcome* soFar)
      : host_(host),
        settings_(settings),
        watch_(watch),
        soFar_(soFar),
        outcome_{.goOnFrom = std::max(1, settings.firstName)} {}

  // The copies, one per non-blank name from the first one asked for; true when a stop ended
  // them early. The outcome's goOnFrom follows the names put out.
  bool printCopies(TqozWord& word) {
    PrintedCopy printed;
    CopyOutput& output = settings_.output ? *settings_.output : printed;
    output.begin(word);
    requireFieldCells(word, settings_.furtherFields);
    TemplatePlaceholders placeholders = TemplatePlaceholders::inTemplate(
        word, [&] { return NameLines(host_, true, settings_.headerRow).columns(); }, settings_.placeholderFields);

    const NameLines lines(host_, !settings_.furtherFields.empty() || placeholders.takesFurtherFields(),
                          settings_.headerRow);
    // Every photo is made ready before the first copy: a list with one that cannot be prints none.
    PhotoFiles photoFiles(settings_.photoFolder);
    ListPhotos photos = ListPhotos::ready(lines, settings_.firstName,
                                          photoColumns(settings_.furtherFields, placeholders.furtherColumns()),
                                          settings_.photoMaker ? *settings_.photoMaker : photoFiles,
                                          [&](const std::u16string& status) { watch_.show(status); });
    PhotoRooms rooms(settings_.furtherFields);
    Progress progress{.number = 0, .total = lines.nameCount()};
    counted_ = progress.total;
    // The numbers in the copies' names all have as many digits as the last one needs.
    const int numberWidth = files::copyNumberWidth(std::max(progress.total, settings_.firstName));
    int ordinal = 0;  // the name's place among the list's non-blank names
    for (auto line = lines.nextFrom(0); line; line = lines.nextFrom(line->index + 1)) {
      const std::u16string& name = line->fields.front();
      if (++ordinal < settings_.firstName) continue;
      // Also before the first name: a stop asked for while Word started prints nothing.
      if (host_.stopRequested()) return true;

      watch_.show(u"状态：正在打印" + name);
      current_ = name;
      progress.number = ordinal;
      // A line that was blank when counted may hold a name by now.
      progress.total = std::max(progress.total, progress.number);
      counted_ = progress.total;
      host_.nameStarted(progress);
      CopyRecord copy =
          recordFor(host_, line->fields, settings_.furtherFields, !nameOnlyInPlaceholders(host_, placeholders));
      copy.number = ordinal;
      copy.title = files::copyStem(ordinal, numberWidth, name);
      rooms.place(word, copy, photos);
      {
        const std::vector<word::WrittenCell> written = fill(word, copy);
        placeholders.fill(copy.fields, &photos);
        // Nothing goes out that Word does not hold as it was written; Word's cells are let go
        // again once read.
        requireFilledAsWritten(word, copy, written, placeholders, output.heldBack());
      }
      watch_.callReturned();
      output.output(word, copy);
      watch_.callReturned();
      ++outcome_.printed;
      outcome_.goOnFrom = ordinal + 1;
      current_.clear();
      if (pausedUntilStopped(host_, settings_.pause)) return true;
    }
    return false;
  }

  // Where a part of the list is done, the status says where to go on, and still names the name
  // that failed.
  void failed() {
    settleGoOn();
    report();
    if (goOnText(outcome_).empty()) return;
    host_.setStatus(u"状态：" + (current_.empty() ? u"出错" : u"打印" + current_ + u"时出错") + u"，已打印 " +
                    base::fromUtf8(std::to_string(outcome_.printed)) + u" 份" + goOnText(outcome_));
  }

  RunOutcome ended(const SessionEnd& end) {
    outcome_.stopped = end.stopped;
    outcome_.wordLeftAsIs = end.wordLeftAsIs;
    if (outcome_.stopped) {
      settleGoOn();
    } else {
      outcome_.goOnFrom = 0;
    }
    if (outcome_.wordLeftAsIs) {
      host_.setStatus(stoppedStatus(outcome_.printed) + goOnText(outcome_) + u"；" + end.application +
                      u" 没有响应，已保持原样：请到 " + end.application + u" 的窗口中处理它");
    } else {
      host_.setStatus(outcome_.stopped ? stoppedStatus(outcome_.printed) + goOnText(outcome_) : u"状态：完成任务");
    }
    return report();
  }

 private:
  // None when the list as the run counted it holds no name from there on; as asked for when
  // the run ended before it counted.
  void settleGoOn() {
    if (counted_ > 0 && outcome_.goOnFrom > counted_) outcome_.goOnFrom = 0;
  }

  const RunOutcome& report() {
    if (soFar_) *soFar_ = outcome_;
    return outcome_;
  }

  RunHost& host_;
  const RunSettings& settings_;
  RunWatch& watch_;
  RunOutcome* soFar_;
  RunOutcome outcome_;
  std::u16string current_;  // the name whose copy is under way
  int counted_ = 0;         // the names the run counted, 0 before it did
};

}  // namespace

std::u16string goOnText(const RunOutcome& outcome) {
  if (outcome.goOnFrom <= 1) return {};  // from the top is where a run starts anyway
  return u"；从第 " + base::fromUtf8(std::to_string(outcome.goOnFrom)) + u" 个姓名继续";
}

RunOutcome runBatchPrint(RunHost& host, const RunSettings& settings, RunOutcome* soFar) {
  // Stopped before it began (while a front end still read its names): Word is not even started.
  if (host.stopRequested()) {
    const RunOutcome outcome{.stopped = true, .goOnFrom = std::max(1, settings.firstName)};
    host.setStatus(stoppedStatus(0) + goOnText(outcome));
    if (soFar) *soFar = outcome;
    return outcome;
  }
  RunWatch watch(host, settings.slowCallNotice);
  const automation::CallWatchRegistration watching(watch);
  CopyRun run(host, settings, watch, soFar);
  SessionEnd end;
  try {
    end = withTemplate(host, watch, true, [&](TqozWord& word) { return run.printCopies(word); });
  } catch (...) {
    run.failed();
    throw;
  }
  return run.ended(end);
}

}  // namespace batch
