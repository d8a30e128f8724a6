#pragma once
// GB18030, the Chinese national encoding that covers GBK and GB2312: what Notepad and Excel on a
// Chinese Windows save as "ANSI" text. Each platform decodes it with the system's own converter;
// where that knows only GBK (Wine), GBK it is.

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The text, or nothing when the bytes are not GB18030 (an invalid or incomplete sequence).
std::optional<std::u16string> decodeGb18030(std::string_view bytes);

}  // namespace cli
