// BatchPrint on Linux: the Qt window, and nothing else. It reads no command line. (On Windows the
// window is app/win32's.)

#include <QApplication>
#include <QIcon>

#include "app/gui/QtChinese.h"
#include "app/gui/Unit1.h"

#include <unistd.h>

#include <atomic>

#include "app/gui/QtWaitHook.h"
#include "app/gui/WindowClosing.h"
#include "app/linux/StopSignals.h"
#include "wordserver/WordServer.h"

namespace {

std::atomic<bool> closeAsked{false};

// The first SIGTERM, SIGHUP or Ctrl+C closes the window as its close button does, and a dialog
// open over it: a run stops after the current name, and the office goes as it does at every close. A second one ends the
// program at once, the office with it.
void closeTheWindow() {
  // Before the application exists the flag alone does it; main looks at it once the window shows.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        application, [] { if (Form1) closeWithWhatIsOpenOverIt(*Form1); }, Qt::QueuedConnection);
  }
}

[[noreturn]] void endNow() {
  wordserver::endAllNow();
  _exit(130);
}

}  // namespace

int main(int argc, char** argv) {
  // Before the server's threads start, which inherit the blocked signals.
  const app::StopSignals stopSignals(closeAsked, endNow, closeTheWindow);
  auto wordApplication = wordserver::registerWordApplication();
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/batchprint/icon.png")));
  const QtChinese qtTexts;
  // The office works on the server's thread; meanwhile the window paints, as with Word.
  const QtWaitHook paintWhileTheOfficeWorks;

  TForm1 form;
  Form1 = &form;
  form.show();
  // The first "开始打印" finds an office up already, and every run after it a fresh one.
  wordApplication.keepOfficeReady();
  // Asked to close before there was a window to close: it goes at once.
  const int code = closeAsked ? 0 : QApplication::exec();
  Form1 = nullptr;
  return code;
}
