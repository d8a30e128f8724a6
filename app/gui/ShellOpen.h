#pragma once
// Hands a file, folder or web address to the system's default opener.

#include <QString>

// True when the opener accepted the target. On Windows the shell's default action with the
// given parameters; elsewhere the desktop's default opener, which takes no parameters.
bool ShellOpen(const QString& target, const QString& parameters);

