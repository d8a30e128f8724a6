#pragma once
// The system's dialogs behind "选择文件" and "选择文件夹", and the Documents folder.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/form/FormTable.h"

namespace win32 {

// GetOpenFileNameW owned by owner with the one filter entry, the dialog's default options
// otherwise (read-only box hidden, one existing file). The chosen file's full path, or nothing
// when the user cancelled.
std::optional<std::u16string> chooseFile(HWND owner, const form::FileFilter& filter);

// The shell's item dialog picking one folder of the file system, owned by owner, opened at start
// when that is there. The chosen folder's full path, or nothing when the user cancelled; throws
// base::Failure when the dialog cannot be shown. Needs a single-threaded apartment.
std::optional<std::u16string> chooseFolder(HWND owner, std::u16string_view title, const std::u16string& start);

// The user's Documents folder (FOLDERID_Documents); throws base::Failure when there is none.
std::u16string documentsFolder();

}  // namespace win32
