#pragma once
// The window closed as its close button closes it, from outside (a termination signal).

#include <QWidget>

// A dialog open over the window (a file's, the preview, a message) is closed first, the one on
// top first: its own event loop would otherwise keep the program running behind a closed window.
void closeWithWhatIsOpenOverIt(QWidget& window);
