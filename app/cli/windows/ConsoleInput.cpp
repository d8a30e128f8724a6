#include "app/cli/windows/ConsoleInput.h"

namespace cli {

std::optional<std::u16string> typedText(HANDLE input) {
  DWORD mode = 0;
  if (!input || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return std::nullopt;
  std::u16string text;
  wchar_t buffer[1024];
  DWORD read = 0;
  while (ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &read, nullptr) && read > 0) {
    const std::u16string_view chunk(reinterpret_cast<const char16_t*>(buffer), read);
    // Ctrl+Z ends the input, as it does for the console's own programs.
    const auto end = chunk.find(u'\x1a');
    text += chunk.substr(0, end);
    if (end != std::u16string_view::npos) break;
  }
  return text;
}

}  // namespace cli
