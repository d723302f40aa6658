#pragma once
// The progress of an archiver that builds or converts an archive: what it
// printed last, a bar where it prints percentages, and Cancel, which ends the
// archiver and removes the half-built archive. A window of its own, so that
// it outlives the window that started it; it closes itself after a success
// and shows the archiver's output after a failure.
#include <QTimer>
#include <memory>

#include "contents/archiver_job.h"
#include "contents/build_archive.h"
#include "frame/qt_command_window.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace qx {

class ArchiverProgressWindow : public CommandWindow {
  Q_OBJECT
 public:
  // Escape does what the window's one button does: Cancel, then Close.
  enum Command { kClose = 1 };

  static const CommandTable& commandTable();

  // Deletes itself when closed.
  ArchiverProgressWindow(Desktop& desktop, std::unique_ptr<ArchiverJob> job, const QString& title,
                         const QString& what);

  void runCommand(int command) override;

  QPushButton* button() const { return button_; }
  QLabel* lastLine() const { return line_; }
  QProgressBar* bar() const { return bar_; }
  const ArchiverJob& job() const { return *job_; }

 signals:
  // The archiver ended by itself; `succeeded` when it reported success.
  void finished(bool succeeded);

 protected:
  // Closing while the archiver runs cancels it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void poll();
  void showProgress();
  void showFailure();

  std::unique_ptr<ArchiverJob> job_;
  QLabel* line_;
  QProgressBar* bar_;
  QLabel* count_;
  QPlainTextEdit* output_;
  QPushButton* button_;
  QTimer timer_;
};

// Starts the plan's archiver (StartBuild) and shows its progress in a window
// titled `title` under the heading `what`; none after the message that says
// why it did not start.
ArchiverProgressWindow* ShowBuildJob(Desktop& desktop, WindowId owner, const BuildPlan& plan,
                                     const QString& title, const QString& what);

}  // namespace qx
