#include "tests/support/RecordingHost.h"

#include <algorithm>

#include "base/Utf.h"
#include "batch/NameList.h"

namespace fake {

std::u16string RecordingHost::templatePath() {
  log_.push_back("read Edit1");
  return edit1;
}

std::u16string RecordingHost::rowText() {
  log_.push_back("read Edit2");
  return edit2;
}

std::u16string RecordingHost::columnText() {
  log_.push_back("read Edit3");
  return edit3;
}

std::u16string RecordingHost::prefixText() {
  log_.push_back("read Edit4");
  return edit4;
}

int RecordingHost::nameLineCount() {
  log_.push_back("count lines");
  return batch::NameList(memo).lineCount();
}

std::u16string RecordingHost::nameLine(int i) {
  log_.push_back("read line " + std::to_string(i));
  return batch::NameList(memo).line(i);
}

void RecordingHost::setStatus(const std::u16string& text) {
  log_.push_back("status " + base::toUtf8(text));
  status = text;
}

void RecordingHost::processMessages() {
  log_.push_back("pump");
  ++pumps_;
  if (onPump) onPump(pumps_);
}

void RecordingHost::sleep(std::chrono::milliseconds duration) {
  log_.push_back("sleep " + std::to_string(duration.count()));
}

bool RecordingHost::stopRequested() {
  log_.push_back("stop?");
  return stop;
}

std::vector<std::string> pauseEntries(std::chrono::milliseconds length) {
  std::vector<std::string> entries{"stop?"};
  if (length.count() <= 0) return {"stop?", "pump", "stop?"};
  for (auto left = length.count(); left > 0; left -= 100) {
    entries.push_back("sleep " + std::to_string(std::min<long long>(left, 100)));
    entries.push_back("pump");
    entries.push_back("stop?");
  }
  return entries;
}

}  // namespace fake
