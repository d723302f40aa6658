/*
 * Draws a ring and a small spark in code and steps them with a QTimer. play resets to frame 0 and
 * starts the timer. Each timeout calls step, which advances the frame, redraws the ring, and shows
 * the spark only on frames 1 to 6. After frame 8 the timer stops and the spark hides, and at rest
 * the ring shows its full last frame.
 */
#include "config/qt_setup_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace qx {

namespace {

constexpr int kPictureSize = 32;
constexpr int kSparkSize = 12;
constexpr int kFirstSparkFrame = 1;
constexpr int kLastSparkFrame = 6;

// Frame `n`: a ring whose highlighted arc grows by a ninth each frame.
QPixmap RingFrame(const QPalette& palette, int n) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The ring is inset by 4 pixels on each side so that the 4-pixel highlight pen stays inside the
  // 32-pixel picture.
  const QRectF ring(4, 4, kPictureSize - 8, kPictureSize - 8);
  painter.setPen(QPen(palette.color(QPalette::Mid), 3));
  painter.drawEllipse(ring);
  painter.setPen(QPen(palette.color(QPalette::Highlight), 4, Qt::SolidLine, Qt::RoundCap));
  // The sweep is in sixteenths of a degree, so frame n covers (n+1)/9 of the circle: n=2 gives
  // 5760*3/9 = 1920, which is 120 degrees, and n=8 gives the full 5760.
  const int sweep = 360 * 16 * (n + 1) / SetupAnimation::kFrames;
  // The arc starts at the top, and its negative span runs clockwise.
  painter.drawArc(ring, 90 * 16, -sweep);
  return pixmap;
}

QPixmap Spark(const QPalette& palette) {
  QPixmap pixmap(kSparkSize, kSparkSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.color(QPalette::Highlight));
  painter.drawEllipse(QRectF(2, 2, kSparkSize - 4, kSparkSize - 4));
  return pixmap;
}

}  // namespace

SetupAnimation::SetupAnimation(QWidget* parent)
    : QWidget(parent),
      picture_(new QLabel(this)),
      spark_(new QLabel(this)),
      timer_(new QTimer(this)) {
  // At rest the complete ring is shown, the same picture as the last frame of a play.
  picture_->setPixmap(RingFrame(palette(), kFrames - 1));
  spark_->setPixmap(Spark(palette()));
  spark_->setFixedSize(kSparkSize, kSparkSize);
  // The spark keeps its place while hidden, so that the ring stands still.
  QSizePolicy keepPlace = spark_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  spark_->setSizePolicy(keepPlace);
  spark_->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture_);
  layout->addWidget(spark_, 0, Qt::AlignTop);
  timer_->setInterval(kFrameMs);
  connect(timer_, &QTimer::timeout, this, &SetupAnimation::step);
}

void SetupAnimation::play() {
  // A second call while the timer runs does not restart the frames.
  if (playing()) return;
  frame_ = 0;
  picture_->setPixmap(RingFrame(palette(), frame_));
  timer_->start();
}

bool SetupAnimation::playing() const { return timer_->isActive(); }

void SetupAnimation::step() {
  ++frame_;
  // Frame 0 is drawn by play and frames 1 to 8 by the next eight timeouts. The ninth timeout ends
  // the play, about 9 × 64 ms after it began.
  if (frame_ >= kFrames) {
    timer_->stop();
    spark_->hide();
    return;
  }
  picture_->setPixmap(RingFrame(palette(), frame_));
  spark_->setVisible(frame_ >= kFirstSparkFrame && frame_ <= kLastSparkFrame);
}

}  // namespace qx
