#pragma once
// A long piece of work on the window thread, done in steps: the windows keep
// repainting between the steps, the pointer shows that work goes on, and once
// it has taken longer than a given time a progress dialog with Cancel shows
// (Esc cancels too). A quit request met meanwhile stops the work and is handed
// on when the task ends.
#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "platform/desktop.h"

class QProgressDialog;
class QWidget;

namespace qx {

class LongTask {
 public:
  LongTask(Desktop& desktop, QWidget* owner, QString label, std::size_t total, int delayMs);
  ~LongTask();
  LongTask(const LongTask&) = delete;
  LongTask& operator=(const LongTask&) = delete;

  // After each step, with the work done so far: false when the work is to stop.
  bool step(std::size_t done);

 private:
  Desktop& desktop_;
  QWidget* owner_;
  QString label_;
  std::size_t total_;
  int delayMs_;
  PointerGuard pointer_;
  QElapsedTimer started_;
  QElapsedTimer pumped_;
  std::unique_ptr<QProgressDialog> dialog_;
  bool quitSeen_ = false;
};

}  // namespace qx
