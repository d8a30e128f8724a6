#pragma once
// The system's open-file dialog behind "选择文件".

#include <windows.h>

#include <optional>
#include <string>

#include "app/form/FormTable.h"

namespace win32 {

// GetOpenFileNameW owned by owner with the one filter entry, the dialog's default options
// otherwise (read-only box hidden, one existing file). The chosen file's full path, or nothing
// when the user cancelled.
std::optional<std::u16string> chooseFile(HWND owner, const form::FileFilter& filter);

}  // namespace win32
