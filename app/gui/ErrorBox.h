#pragma once
// The standard error box in Qt: what every failure that escapes a handler ends in. Its caption
// and text come from the form logic.

#include <QString>

// The title of this program, by the form's title rule.
QString applicationTitle();

// A modal critical box owned by the active window, with one OK button.
void showErrorBox(const QString& caption, const QString& text);
