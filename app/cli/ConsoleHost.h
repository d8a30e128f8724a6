#pragma once
// The print run's host on a terminal: the inputs come from the command line, the status goes to
// standard output a line each, and Ctrl+C asks the run to stop after the current name.

#include <atomic>
#include <functional>

#include "app/cli/CliOptions.h"
#include "app/cli/Output.h"
#include "batch/NameList.h"
#include "batch/RunHost.h"

namespace cli {

class ConsoleHost : public batch::RunHost {
 public:
  // progress: where "name i of n" goes, or nullptr for none. pump handles the messages waiting
  // for this thread, where the platform has any.
  ConsoleHost(CliOptions options, std::u16string names, const std::atomic<bool>& interrupted, Output& status,
              Output* progress, std::function<void()> pump = {});

  std::u16string templatePath() override { return options_.templatePath; }
  std::u16string rowText() override { return options_.row; }
  std::u16string columnText() override { return options_.column; }
  std::u16string prefixText() override { return options_.prefix; }
  int nameLineCount() override { return names_.lineCount(); }
  std::u16string nameLine(int i) override { return names_.line(i); }
  void setStatus(const std::u16string& text) override;
  void nameStarted(const batch::Progress& progress) override;
  void applicationStarted(const std::u16string& name, bool wasRunning) override;
  // Where to say which program answered as "Word.application" (Word or WPS), where that can
  // differ; by default nowhere.
  void tellApplicationOn(Output& notices) { notices_ = &notices; }
  void processMessages() override;
  void sleep(std::chrono::milliseconds duration) override;
  bool stopRequested() override { return interrupted_; }

 private:
  CliOptions options_;
  batch::NameList names_;
  const std::atomic<bool>& interrupted_;
  Output& status_;
  Output* progress_;
  Output* notices_ = nullptr;
  std::function<void()> pump_;
};

}  // namespace cli
