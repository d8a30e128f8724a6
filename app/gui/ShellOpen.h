#pragma once
// Hands a file, folder or web address to the system's default opener.

#include <QString>

// True when the opener accepted the target. On Windows the shell's default action with the
// given parameters; elsewhere the desktop's default opener, which takes no parameters.
bool ShellOpen(const QString& target, const QString& parameters);

// The working folder handed along: target up to and including its last "\" or ":", whichever
// comes later; empty when it has neither ("https://x.org/a" → "https:").
QString shellWorkingDirectory(const QString& target);
