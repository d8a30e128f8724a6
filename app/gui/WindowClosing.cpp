#include "app/gui/WindowClosing.h"

#include <QApplication>

void closeWithWhatIsOpenOverIt(QWidget& window) {
  while (QWidget* dialog = QApplication::activeModalWidget()) {
    if (dialog == &window || !dialog->close()) break;  // one that will not close stays open
  }
  window.close();
}
