#pragma once
// The small picture in the corner of the Program Setup dialog: nine frames,
// one every 64 ms, and a second, smaller picture shown from the second frame
// to the seventh. It is decoration only.
#include <QWidget>

class QLabel;
class QTimer;

namespace qx {

class SetupAnimation : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFrames = 9;
  static constexpr int kFrameMs = 64;

  explicit SetupAnimation(QWidget* parent);

  // Plays the frames from the first; a play under way goes on.
  void play();
  bool playing() const;

 private:
  void step();

  QLabel* picture_;
  QLabel* spark_;
  QTimer* timer_;
  int frame_ = 0;
};

}  // namespace qx
