#include "launch/qt_lost_window_watch.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qx {

namespace {

QWidget* TopLevelWithWindow(xcb_window_t window) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->internalWinId() == window) return widget;
  return nullptr;
}

// The X window is gone but Qt still holds its id: let go of it and make a
// new one in the same state; a dialog's modal loop goes on.
void Rebuild(QWidget* widget) {
  QWindow* handle = widget->windowHandle();
  if (!handle) return;
  const Qt::WindowStates state = widget->windowState();
  handle->destroy();
  handle->setWindowStates(state);
  handle->setVisible(true);
}

}  // namespace

LostWindowWatch::LostWindowWatch(std::function<bool(QWidget*)> guarded)
    : guarded_(std::move(guarded)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

LostWindowWatch::~LostWindowWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool LostWindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
  QWidget* widget = TopLevelWithWindow(destroyed->window);
  // QX's own destruction of a window comes with Qt's knowledge: it is
  // invisible by then, or being deleted.
  if (!widget || !widget->isVisible() || !guarded_(widget)) return false;
  QPointer<QWidget> lost(widget);
  QTimer::singleShot(0, widget, [lost] {
    if (lost) Rebuild(lost);
  });
  return true;
}

}  // namespace qx
