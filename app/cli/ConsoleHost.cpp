#include "app/cli/ConsoleHost.h"

#include <string>
#include <thread>

#include "base/Utf.h"

namespace cli {

ConsoleHost::ConsoleHost(CliOptions options, std::u16string names, const std::atomic<bool>& interrupted, Output& status,
                         Output* progress, std::function<void()> pump)
    : options_(std::move(options)),
      names_(names),
      interrupted_(interrupted),
      status_(status),
      progress_(progress),
      pump_(std::move(pump)) {}

void ConsoleHost::setStatus(const std::u16string& text) { status_.write(text + u"\n"); }

void ConsoleHost::nameStarted(const batch::Progress& progress) {
  if (!progress_) return;
  progress_->write(base::fromUtf8("第 " + std::to_string(progress.number) + " 个，共 " +
                                        std::to_string(progress.total) + " 个\n"));
}

void ConsoleHost::applicationStarted(const std::u16string& name, bool wasRunning) {
  if (!notices_) return;
  notices_->write((wasRunning ? u"使用已经在运行的 " : u"使用 ") + name + u"\n");
}

void ConsoleHost::processMessages() {
  if (pump_) pump_();
}

void ConsoleHost::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace cli
