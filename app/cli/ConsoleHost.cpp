#include "ConsoleHost.h"

#include <thread>

#include "TextRules.h"
#include "automation/Utf.h"

namespace cli {

namespace {
constexpr std::u16string_view kPrinting = u"状态：正在打印";
// The run's pause is this long; --pause scales every sleep of it.
constexpr double kRunPauseSeconds = 5.0;
}  // namespace

ConsoleHost::ConsoleHost(CliOptions options, std::u16string names, const std::atomic<bool>& interrupted,
                         std::FILE* status, std::FILE* progress)
    : options_(std::move(options)), names_(names), interrupted_(interrupted), status_(status), progress_(progress) {
  for (int i = 0; i < names_.lineCount(); ++i) {
    if (!batch::trimText(names_.line(i)).empty()) ++total_;
  }
}

void ConsoleHost::setStatus(const std::u16string& text) {
  std::fprintf(status_, "%s\n", automation::toUtf8(text).c_str());
  std::fflush(status_);
  if (progress_ && text.starts_with(kPrinting)) {
    std::fprintf(progress_, "第 %d 个，共 %d 个\n", ++current_, total_);
    std::fflush(progress_);
  }
}

void ConsoleHost::sleep(std::chrono::milliseconds duration) {
  // Once interrupted, the rest of the pause is not worth waiting for.
  if (interrupted_) return;
  std::this_thread::sleep_for(duration * (options_.pauseSeconds / kRunPauseSeconds));
}

}  // namespace cli
