#include "app/gui/QtWaitHook.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "base/ScopeExit.h"

namespace {

// How to make the event again when it is handed on. Pointer events are made anew from their
// values: Qt's pointer events share their points with the device, and the next one moves them.
// Touch and tablet input is not held: unaccepted, it comes again as mouse events, which are.
std::function<QEvent*()> recipeFor(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      return [type = mouse->type(), position = mouse->position(), scene = mouse->scenePosition(),
              global = mouse->globalPosition(), button = mouse->button(), buttons = mouse->buttons(),
              modifiers = mouse->modifiers(), device = mouse->pointingDevice(), time = mouse->timestamp()] {
        // Marked as the application's own: a press handed on must not be taken as held now.
        auto* made = new QMouseEvent(type, position, scene, global, button, buttons, modifiers,
                                     Qt::MouseEventSynthesizedByApplication, device);
        made->setTimestamp(time);
        return made;
      };
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<const QWheelEvent*>(event);
      return [position = wheel->position(), global = wheel->globalPosition(), pixels = wheel->pixelDelta(),
              angle = wheel->angleDelta(), buttons = wheel->buttons(), modifiers = wheel->modifiers(),
              phase = wheel->phase(), inverted = wheel->inverted(), device = wheel->pointingDevice(),
              time = wheel->timestamp()] {
        auto* made = new QWheelEvent(position, global, pixels, angle, buttons, modifiers, phase, inverted,
                                     Qt::MouseEventNotSynthesized, device);
        made->setTimestamp(time);
        return made;
      };
    }
    case QEvent::Enter: {
      const auto* enter = dynamic_cast<const QEnterEvent*>(event);
      if (!enter) return [] { return new QEvent(QEvent::Enter); };
      return [position = enter->position(), scene = enter->scenePosition(), global = enter->globalPosition(),
              device = enter->pointingDevice()] { return new QEnterEvent(position, scene, global, device); };
    }
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: {
      std::shared_ptr<QEvent> copy(event->clone());
      return [copy] { return copy->clone(); };
    }
    default:
      // Not held: a drag and drop must be answered while it happens, and a close asked for by
      // the window system only marks the run to stop.
      return {};
  }
}

}  // namespace

QtWaitHook::QtWaitHook() : registration_(*this) { QCoreApplication::instance()->installEventFilter(this); }

QtWaitHook::~QtWaitHook() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void QtWaitHook::wait(automation::PendingCall& call) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  call.whenFinished([dispatcher] {
    if (dispatcher) dispatcher->wakeUp();
  });
  ++depth_;
  const auto over = base::scopeExit([this] {
    if (--depth_ == 0) handOnHeld();
  });
  while (!call.finished()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool QtWaitHook::eventFilter(QObject* watched, QEvent* event) {
  if (depth_ == 0) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken as the focus widget's own key, so no shortcut fires now; the key itself is held.
    event->accept();
    return true;
  }
  auto recipe = recipeFor(event);
  if (!recipe) return false;
  held_.push_back({watched, std::move(recipe)});
  return true;
}

void QtWaitHook::handOnHeld() {
  // Posted, not sent: they come after the call, where the run pumps messages next or back in
  // the main loop, as Windows keeps input queued until then. Posted again while another call is
  // under way, they are held again.
  auto held = std::move(held_);
  held_.clear();
  for (auto& [receiver, make] : held) {
    if (receiver) QCoreApplication::postEvent(receiver, make());
  }
}
