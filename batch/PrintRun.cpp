#include "PrintRun.h"

#include <algorithm>

#include "TextRules.h"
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

void pause(RunHost& host, std::chrono::milliseconds length) {
  for (auto left = length; left > std::chrono::milliseconds::zero(); left -= kPauseRound) {
    host.sleep(std::min(left, kPauseRound));
    host.processMessages();
  }
}

// The non-blank names among the first count lines, as the list stands now.
int countNames(RunHost& host, int count) {
  int names = 0;
  for (int i = 0; i < count; ++i) {
    if (!trimText(host.nameLine(i)).empty()) ++names;
  }
  return names;
}

void printNames(RunHost& host, TqozWord& word, const RunSettings& settings) {
  if (!word.isStarted()) throw RunError(u"无法启动 Word：" + word.lastFailure());

  const std::u16string path = host.templatePath();
  word.openfile(path);
  if (!word.isDocumentOpen()) {
    throw RunError(u"无法打开模板文件“" + path + u"”：" + word.lastFailure());
  }

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  Progress progress{.number = 0, .total = countNames(host, count)};
  for (int i = 0; i < count; ++i) {
    const std::u16string name = trimText(host.nameLine(i));
    if (name.empty()) continue;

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
    pause(host, settings.pause);
    if (host.stopRequested()) break;
  }

  word.closefile();
  word.free();
}

}  // namespace

void runBatchPrint(RunHost& host, const RunSettings& settings) {
  TqozWord word(true);
  try {
    printNames(host, word, settings);
  } catch (...) {
    shutDownQuietly(word);
    throw;
  }
  host.setStatus(u"状态：完成任务");
}

}  // namespace batch
