#include "viewer/qt_long_task.h"

#include <QProgressDialog>

namespace qx {

namespace {

// Windows are let through this often: often enough to repaint smoothly, seldom
// enough to cost the work little.
constexpr int kPumpEveryMs = 40;
constexpr int kProgressSteps = 1000;

}  // namespace

LongTask::LongTask(Desktop& desktop, QWidget* owner, QString label, std::size_t total,
                   int delayMs)
    : desktop_(desktop),
      owner_(owner),
      label_(std::move(label)),
      total_(std::max<std::size_t>(total, 1)),
      delayMs_(delayMs),
      pointer_(desktop, Pointer::Busy) {
  started_.start();
}

LongTask::~LongTask() {
  dialog_.reset();
  if (quitSeen_) desktop_.requestQuit();
}

bool LongTask::step(std::size_t done) {
  // The first step lets the windows through at once, later ones now and then.
  if (pumped_.isValid() && pumped_.elapsed() < kPumpEveryMs) return true;
  if (!dialog_ && started_.elapsed() >= delayMs_) {
    dialog_ = std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0,
                                                kProgressSteps, owner_);
    dialog_->setWindowTitle(QStringLiteral("QX"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->show();
  }
  if (dialog_) dialog_->setValue(int(double(std::min(done, total_)) / total_ * kProgressSteps));
  quitSeen_ = desktop_.pumpMessages() || quitSeen_;
  pumped_.start();
  return !quitSeen_ && !(dialog_ && dialog_->wasCanceled());
}

}  // namespace qx
