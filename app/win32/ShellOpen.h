#pragma once
// Hands a file, folder or web address to the Windows shell's default action.

#include <string>

namespace win32 {

// ShellExecuteW owned by the active window, with the target's working folder; true when the
// shell accepted the target. Empty texts go as empty texts, never as null pointers.
bool shellOpen(const std::u16string& target, const std::u16string& parameters);

}  // namespace win32
