// GB18030 through the system's code page 54936, or GBK's 936 where the system lacks it.

#include "app/cli/Gb18030.h"

#include <windows.h>

#include <climits>

#include "base/Failure.h"

namespace cli {

namespace {

constexpr UINT kGb18030CodePage = 54936;
constexpr UINT kGbkCodePage = 936;

// Windows has 54936; Wine has only 936, GBK, which is what Notepad and Excel on a Chinese Windows
// save as "ANSI" text, but not GB18030's four-byte sequences.
UINT codePage() { return IsValidCodePage(kGb18030CodePage) ? kGb18030CodePage : kGbkCodePage; }

}  // namespace

std::optional<std::u16string> decodeGb18030(std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  if (bytes.size() > INT_MAX) throw base::Failure(u"姓名名单超过 2 GB，太大了：请把它分成几份再试");
  const int size = static_cast<int>(bytes.size());
  // MB_ERR_INVALID_CHARS: an invalid sequence fails the whole conversion instead of becoming
  // a replacement character.
  const UINT from = codePage();
  const int length = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length == 0) {
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return std::nullopt;
    throw base::Failure(
        u"这台电脑无法转换 GB18030 或 GBK 编码，读不了不是 UTF-8 的姓名名单：请把名单另存为 UTF-8 再试");
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) == 0) {
    return std::nullopt;
  }
  return std::u16string(wide.begin(), wide.end());
}

}  // namespace cli
