#pragma once
// The window's side of a call into the office, as COM's modal loop is on Windows: while the call
// is under way the window keeps painting and handles what is not the user's (paints, timers, the
// window system's requests). The user's input is held and handed on in its order once the
// outermost call has returned, to be taken by the next message pump like any other input.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "wordauto/automation/WaitHook.h"

class QtWaitHook final : public QObject, public automation::WaitHook {
 public:
  // For the calls of the thread that makes it, the application's, for as long as it lives.
  QtWaitHook();
  ~QtWaitHook() override;
  QtWaitHook(const QtWaitHook&) = delete;
  QtWaitHook& operator=(const QtWaitHook&) = delete;

  void wait(automation::PendingCall& call) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void handOnHeld();

  struct Held {
    QPointer<QObject> receiver;
    std::function<QEvent*()> make;
  };
  std::vector<Held> held_;
  int depth_ = 0;
  automation::WaitHookRegistration registration_;
};
