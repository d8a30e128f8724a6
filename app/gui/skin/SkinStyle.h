#pragma once
// The skin's style sheet for the window's controls, drawn from the colours the Win32 skin shares,
// and the idle mark on scroll bars that the sheet matches.

#include <QString>

class QWidget;

namespace skin {

// The sheet the skin gives its window: colours, borders and paddings, no fonts.
QString styleSheet();

// Marks every scroll bar under window that has nothing to scroll, and keeps the mark current as
// its range changes; bars already marked are left as they are.
void markIdleScrollBars(QWidget* window);

}  // namespace skin
