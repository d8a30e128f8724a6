#include "PrintRun.h"

#include "TextRules.h"
#include "qozWord.h"

namespace batch {

namespace {

constexpr std::int32_t kFirstTable = 1;
constexpr int kPauseRounds = 50;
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

void pause(RunHost& host) {
  for (int round = 0; round < kPauseRounds; ++round) {
    host.sleep(kPauseRound);
    host.processMessages();
  }
}

void printNames(RunHost& host, TqozWord& word) {
  if (!word.isStarted()) throw RunError(u"无法启动 Word：" + word.lastFailure());

  const std::u16string path = host.templatePath();
  word.openfile(path);
  if (!word.isDocumentOpen()) {
    throw RunError(u"无法打开模板文件“" + path + u"”：" + word.lastFailure());
  }

  // Taken once: lines added later are never read, and turns past a shrunk list read empty text.
  const int count = host.nameLineCount();
  for (int i = 0; i < count; ++i) {
    const std::u16string name = trimText(host.nameLine(i));
    if (name.empty()) continue;

    host.setStatus(u"状态：正在打印" + name);
    const std::int32_t column = toInteger(host.columnText());
    const std::u16string cellText = host.prefixText() + name;
    const std::int32_t row = toInteger(host.rowText());
    word.cellvalue(kFirstTable, row, column, cellText);
    word.Print();
    pause(host);
    if (host.stopRequested()) break;
  }

  word.closefile();
  word.free();
}

}  // namespace

void runBatchPrint(RunHost& host) {
  TqozWord word(true);
  try {
    printNames(host, word);
  } catch (...) {
    shutDownQuietly(word);
    throw;
  }
  host.setStatus(u"状态：完成任务");
}

}  // namespace batch
