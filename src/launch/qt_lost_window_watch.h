#pragma once
// Another program can destroy a window of QX at the X server without asking
// (xdotool windowclose), which the window manager's close always does. While
// a password is set that would leave a locked session without its Group
// Manager, the screen lock without its cover, or every window held by a box
// no one can see: such a window is given a new X window and shown again as
// it was.
#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace qx {

class LostWindowWatch : public QAbstractNativeEventFilter {
 public:
  // `guarded` says whether a window is to come back now (the watch asks
  // only for QX's own visible top-level windows).
  explicit LostWindowWatch(std::function<bool(QWidget*)> guarded);
  ~LostWindowWatch() override;
  LostWindowWatch(const LostWindowWatch&) = delete;
  LostWindowWatch& operator=(const LostWindowWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  std::function<bool(QWidget*)> guarded_;
};

}  // namespace qx
