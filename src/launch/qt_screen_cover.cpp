#include "launch/qt_screen_cover.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace qx {

namespace {

constexpr int kGrabTries = 40;
constexpr int kGrabRetryMs = 50;

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Grabs with owner events on: input meant for QX's own windows reaches them as
// usual, everything else comes to the cover.
bool GrabInput(xcb_connection_t* c, xcb_window_t window) {
  auto* keyboard = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                           XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool keys = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(keyboard);
  if (!keys) return false;
  constexpr uint16_t kEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION;
  auto* pointer = xcb_grab_pointer_reply(
      c, xcb_grab_pointer(c, 1, window, kEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                          window, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const bool mouse = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  if (!mouse) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  return mouse;
}

}  // namespace

ScreenCover::ScreenCover()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("QX:  Waiting for password"));
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("QX:  Waiting for password"), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  showFullScreen();
}

ScreenCover::~ScreenCover() {
  if (xcb_connection_t* c = grabbed_ ? XConnection() : nullptr) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
  }
}

void ScreenCover::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown again on a new X window (one destroyed from outside takes its
  // grab with it): grab again.
  grabbed_ = false;
  grab(kGrabTries);
}

// A window can be grabbed for once it is mapped, and while no other program
// holds a grab: try again for a while.
void ScreenCover::grab(int triesLeft) {
  xcb_connection_t* c = XConnection();
  if (grabbed_ || !c) return;
  grabbed_ = GrabInput(c, static_cast<xcb_window_t>(winId()));
  if (!grabbed_ && triesLeft > 1)
    QTimer::singleShot(kGrabRetryMs, this, [this, triesLeft] { grab(triesLeft - 1); });
}

}  // namespace qx
