#pragma once
// The Win32 control IDs of the form's controls, by which tests and the window find them. Clear of
// IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc.

#include <optional>

#include "app/form/FormTable.h"

namespace win32 {

inline constexpr int kFirstControlId = 1000;

constexpr int controlIdOf(form::ControlId control) { return kFirstControlId + static_cast<int>(control); }

// The form's control behind a Win32 control ID; none for a window that is none of them.
inline std::optional<form::ControlId> formControlOf(int controlId) {
  const int index = controlId - kFirstControlId;
  if (index < 0 || index >= static_cast<int>(form::controls().size())) return std::nullopt;
  return static_cast<form::ControlId>(index);
}

}  // namespace win32
