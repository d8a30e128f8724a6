#include "batch/TemplateSession.h"

#include <optional>

#include "batch/TemplatePath.h"
#include "batch/WordFailureText.h"
#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/CallWatch.h"
#include "wordauto/qozWord.h"

namespace batch {

namespace {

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

bool workOnTemplate(RunHost& host, RunWatch& watch, TqozWord& word, const std::function<bool(TqozWord&)>& work) {
  if (!word.isStarted()) {
    if (automation::status::isGivenUp(word.lastFailureStatus()) && host.stopRequested()) throw GivenUp{};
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
    if (automation::status::isGivenUp(word.lastFailureStatus()) && host.stopRequested()) throw GivenUp{};
    const auto advice = adviceFor(word.lastFailureStatus(), word.lastFailureDescribed(), application);
    throw RunError(u"无法打开模板文件“" + path + u"”：" + (advice ? *advice : withoutPath(word.lastFailure(), path)));
  }

  const bool stopped = work(word);
  word.closefile();
  word.free();
  return stopped;
}

}  // namespace

SessionEnd withTemplate(RunHost& host, RunWatch& watch, bool showWord, const std::function<bool(TqozWord&)>& work) {
  TqozWord word(showWord);
  watch.callReturned();
  SessionEnd end;
  try {
    end.stopped = workOnTemplate(host, watch, word, work);
  } catch (const GivenUp&) {
    word.abandon();
    end.stopped = end.wordLeftAsIs = true;
  } catch (...) {
    if (automation::status::isGivenUp(automation::currentFailureStatus().code) && host.stopRequested()) {
      // A further call would wait for Word as this one did.
      word.abandon();
      end.stopped = end.wordLeftAsIs = true;
    } else {
      shutDownQuietly(word);
      throwExplained(word.applicationName());
    }
  }
  end.application = word.applicationName();
  return end;
}

SessionEnd lookAtTemplate(RunHost& host, std::chrono::milliseconds slowCallNotice, const std::u16string& status,
                          const std::function<void(TqozWord&)>& work) {
  if (host.stopRequested()) return {.stopped = true};
  RunWatch watch(host, slowCallNotice);
  const automation::CallWatchRegistration watching(watch);
  return withTemplate(host, watch, false, [&](TqozWord& word) {
    watch.show(status);
    work(word);
    watch.callReturned();
    return false;
  });
}

}  // namespace batch
