#include "batch/RunWatch.h"

#include <algorithm>

#include "base/Utf.h"

namespace batch {

void RunWatch::show(std::u16string status) {
  status_ = std::move(status);
  notice_.reset();
  host_.setStatus(*status_);
}

void RunWatch::callReturned() {
  if (!notice_) return;
  notice_.reset();
  if (status_) host_.setStatus(*status_);
}

void RunWatch::notice(std::u16string text) {
  if (notice_ == text) return;
  host_.setStatus(text);
  notice_ = std::move(text);
}

void RunWatch::serverBusy() {
  notice(u"状态：" + application_ + u" 正忙，正在重试：请关闭 " + application_ + u" 中打开的对话框或菜单");
}

void RunWatch::stillWaiting(std::chrono::milliseconds elapsed) {
  if (elapsed < slowAfter_) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(slowAfter_).count();
  notice(u"状态：" + application_ + u" 已经 " + base::fromUtf8(std::to_string(seconds)) +
         u" 秒没有响应，可能正在显示对话框：请查看 " + application_ + u" 的窗口");
}

bool RunWatch::cancelWanted(std::chrono::milliseconds elapsed) {
  if (!host_.stopRequested()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!stopSeen_) stopSeen_ = now;
  // A call made after the stop (the closing ones) has its own moment too.
  return std::min(std::chrono::duration_cast<std::chrono::milliseconds>(now - *stopSeen_), elapsed) >= kStopGrace;
}

}  // namespace batch
