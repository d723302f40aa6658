#pragma once
// A window over the whole screen that takes the keyboard and the mouse from
// every other program while it lives: what QX's own windows show above it
// still gets input. On X11 only; elsewhere it covers the screen without a grab.
#include <QWidget>

namespace qx {

class ScreenCover : public QWidget {
  Q_OBJECT

 public:
  ScreenCover();
  ~ScreenCover() override;
  bool grabbed() const { return grabbed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void grab(int triesLeft);

  bool grabbed_ = false;
};

}  // namespace qx
