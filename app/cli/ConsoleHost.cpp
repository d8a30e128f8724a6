#include "ConsoleHost.h"

#include <thread>

#include "automation/Utf.h"

namespace cli {

ConsoleHost::ConsoleHost(CliOptions options, std::u16string names, const std::atomic<bool>& interrupted,
                         std::FILE* status, std::FILE* progress)
    : options_(std::move(options)), names_(names), interrupted_(interrupted), status_(status), progress_(progress) {}

void ConsoleHost::setStatus(const std::u16string& text) {
  std::fprintf(status_, "%s\n", automation::toUtf8(text).c_str());
  std::fflush(status_);
}

void ConsoleHost::nameStarted(const batch::Progress& progress) {
  if (!progress_) return;
  std::fprintf(progress_, "第 %d 个，共 %d 个\n", progress.number, progress.total);
  std::fflush(progress_);
}

void ConsoleHost::sleep(std::chrono::milliseconds duration) {
  // Once interrupted, the rest of the pause is not worth waiting for.
  if (interrupted_) return;
  std::this_thread::sleep_for(duration);
}

}  // namespace cli
