// BatchPrint: the window, and nothing else. It reads no command line.

#include <QApplication>
#include <QIcon>

#include "QtChinese.h"
#include "Unit1.h"

#ifdef _WIN32
#include <objbase.h>

#include "automation/com/MessageFilter.h"

namespace {
// The Word connection is made on this thread, in a single-threaded apartment.
struct ComApartment {
  const bool ready = SUCCEEDED(CoInitialize(nullptr));
  ~ComApartment() {
    if (ready) CoUninitialize();
  }
};
}  // namespace
#else
#include "QtWaitHook.h"
#include "WordServer.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  const ComApartment com;
  // Word turns calls away while it is busy; the filter retries them for a while.
  const automation::com::MessageFilterRegistration retryWhileBusy;
#else
  auto wordApplication = wordserver::registerWordApplication();
#endif
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/batchprint/icon.png")));
  const QtChinese qtTexts;
#ifndef _WIN32
  // The office works on the server's thread; meanwhile the window paints, as with Word.
  const QtWaitHook paintWhileTheOfficeWorks;
#endif

  TForm1 form;
  Form1 = &form;
  form.show();
#ifndef _WIN32
  // The first "开始打印" finds an office up already, and every run after it a fresh one.
  wordApplication.keepOfficeReady();
#endif
  const int code = QApplication::exec();
  Form1 = nullptr;
  return code;
}
