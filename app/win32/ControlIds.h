#pragma once
// The Win32 control IDs of the form's controls, by which tests and the window find them. Clear of
// IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc.

#include "FormTable.h"

namespace win32 {

inline constexpr int kFirstControlId = 1000;

constexpr int controlIdOf(form::ControlId control) { return kFirstControlId + static_cast<int>(control); }

}  // namespace win32
