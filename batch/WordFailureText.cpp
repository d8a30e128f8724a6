#include "batch/WordFailureText.h"

#include <algorithm>

#include "wordauto/automation/AutomationError.h"
#include "wordauto/automation/Status.h"

namespace batch {

namespace st = automation::status;

std::optional<std::u16string> adviceForStatus(std::uint32_t status, const std::u16string& application) {
  switch (status) {
    case st::kInvalidClassString:
    case st::kClassNotRegistered: return u"没有找到 Word 或 WPS：请先安装 Microsoft Word 或 WPS Office";
    case st::kServerExecFailure:
      return application + u" 没能启动：请先自己打开一次 " + application +
             u"，关闭它显示的对话框（如激活、许可协议、首次使用的设置），然后再试";
    case st::kDisconnected:
    case st::kServerUnavailable:
    case st::kCallFailed:
    case st::kObjectNotConnected:
      return application + u" 已被关闭：打印没有完成，请重新开始打印（已打印的姓名可以从名单中删去）";
    case st::kCallRejected:
    case st::kRetryLater:
      return application + u" 正忙：请关闭 " + application + u" 中打开的对话框或菜单，然后再试";
    case st::word::kWrongPassword:
      return u"模板设有打开密码：请在 " + application + u" 中去掉密码后另存一份，再用它打印";
    default: return std::nullopt;
  }
}

std::u16string withoutPath(const std::u16string& description, const std::u16string& path) {
  if (path.empty()) return description;
  std::u16string text = description;
  for (std::size_t at = text.find(path); at != std::u16string::npos; at = text.find(path, at)) {
    std::size_t from = at, to = at + path.size();
    // The brackets or quotes that held it go with it.
    static constexpr std::u16string_view kOpening = u"(（“\"'「", kClosing = u")）”\"'」";
    if (from > 0 && to < text.size()) {
      const auto open = kOpening.find(text[from - 1]);
      if (open != std::u16string_view::npos && text[to] == kClosing[open]) {
        --from;
        ++to;
      }
    }
    text.erase(from, to - from);
    at = from;
  }
  // Lines left empty, and blanks left at the ends of lines.
  const std::u16string lines = automation::cleanLines(text);
  return lines.empty() ? description : lines;
}

}  // namespace batch
