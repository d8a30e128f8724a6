#include "app/cli/windows/ConsoleOutput.h"

#include <string>

#include "base/Utf.h"

namespace cli {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::u16string withCrLf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  for (const char16_t c : text) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

}  // namespace

ConsoleOutput::ConsoleOutput(HANDLE handle) : handle_(handle), console_(isConsole(handle)) {}

void ConsoleOutput::write(std::u16string_view text) {
  // Nothing is left to tell the user when the output itself fails, so failures are ignored.
  const std::u16string lines = withCrLf(text);
  if (console_) {
    const std::wstring wide(lines.begin(), lines.end());
    DWORD written = 0;
    WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const std::string bytes = base::toUtf8(lines);
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

}  // namespace cli
