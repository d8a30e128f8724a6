#pragma once
// The standard error box: what every failure that escapes a handler ends in.

#include <QString>
#include <string>

// The title derived from an executable's path: the file name without its folder, cut before its
// first ".", every character after the first in lower case ("PrintTool.Beta.EXE" → "Printtool").
QString applicationTitleFor(const QString& executablePath);
// The title of this program.
QString applicationTitle();

// A modal critical box owned by the active window, with the message (full stop rule applied), the
// application title as caption and one OK button.
void showErrorBox(const std::u16string& message);

// Runs a handler; a failure escaping it lands in the error box and the window carries on.
template <typename F>
void guarded(F&& handler);

std::u16string currentFailureText();  // inside a catch block

template <typename F>
void guarded(F&& handler) {
  try {
    handler();
  } catch (...) {
    showErrorBox(currentFailureText());
  }
}
