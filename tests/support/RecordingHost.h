#pragma once
// A RunHost whose boxes and name list are plain fields, logging every read, status, sleep, pump
// and stop question. Sleeps are logged, never slept.

#include <functional>
#include <string>
#include <vector>

#include "batch/RunHost.h"

namespace fake {

class RecordingHost : public batch::RunHost {
 public:
  explicit RecordingHost(std::vector<std::string>& log) : log_(log) {}

  std::u16string edit1, edit2, edit3, edit4;
  std::u16string memo;  // the name list as the user typed it, line breaks included
  std::u16string status = u"状态：";
  bool stop = false;
  // The progress notices, kept apart from the log.
  std::vector<batch::Progress> progress;
  // Runs inside every pump step, with its number counted from 1: the place to edit boxes or the
  // list as a user would during a pause.
  std::function<void(int pump)> onPump;

  std::u16string templatePath() override;
  std::u16string rowText() override;
  std::u16string columnText() override;
  std::u16string prefixText() override;
  int nameLineCount() override;
  std::u16string nameLine(int i) override;
  void setStatus(const std::u16string& text) override;
  void nameStarted(const batch::Progress& notice) override { progress.push_back(notice); }
  // What answered as Word, and whether it was running before, kept apart from the log.
  std::u16string application;
  bool applicationWasRunning = false;
  void applicationStarted(const std::u16string& name, bool wasRunning) override {
    application = name;
    applicationWasRunning = wasRunning;
  }
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  bool stopRequested() override;

  int pumps() const { return pumps_; }

 private:
  std::vector<std::string>& log_;
  int pumps_ = 0;
};

// One pause as logged: the stop question, then rounds of a sleep, a pump and the stop question,
// 50 of 100 ms for the run's usual five seconds; a pause of no length is one pump.
std::vector<std::string> pauseEntries(std::chrono::milliseconds length = std::chrono::milliseconds(5000));

}  // namespace fake
