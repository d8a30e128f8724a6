#pragma once
// Drives the Qt preview as a user does: "预览" is pressed, and once the dialog shows a page (or is
// otherwise ready, as the test says) the test acts in it, then the dialog is closed.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/gui/PreviewWindow.h"
#include "app/gui/Unit1.h"

namespace testsupport {

// True once act ran; false when no page showed within the bound (the dialog is closed then too).
inline bool actInPreview(TForm1& form, const std::function<void(PreviewWindow&)>& act,
                         std::chrono::milliseconds bound = std::chrono::seconds(30),
                         const std::function<bool(PreviewWindow&)>& ready = {}) {
  bool acted = false;
  QElapsedTimer waited;
  waited.start();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* window = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
    if (waited.elapsed() > bound.count()) {  // a bound, not a pause: the dialog never came or never filled
      if (window) window->reject();
      timer.stop();
      return;
    }
    if (!window || acted || !(ready ? ready(*window) : window->page()->shown().has_value())) return;
    acted = true;
    act(*window);
    window->reject();
  });
  timer.start(20);
  form.findChild<QPushButton*>(QStringLiteral("Button5"))->click();
  return acted;
}

}  // namespace testsupport
