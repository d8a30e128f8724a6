#pragma once
// Names typed at a console. The console hands out bytes in its own code page (936 on a Chinese
// Windows), not UTF-8, so what is typed there is read as UTF-16 instead.

#include <windows.h>

#include <optional>
#include <string>

namespace cli {

// What the user types until Ctrl+Z (or the console's end), or nothing when input is no console:
// a file or a pipe is read as bytes, and decoded like a names file.
std::optional<std::u16string> typedText(HANDLE input);

}  // namespace cli
