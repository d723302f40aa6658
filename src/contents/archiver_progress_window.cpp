/*
 * Shows an ArchiverJob in a window of its own. A QTimer polls the job every kPollMs without
 * waiting and copies its progress into the label, bar and line count. When the job ends, the
 * window emits finished, then closes on exit code 0 or shows the exit status and the kept output.
 * Closing the window before the end, by its button, Escape or the frame, cancels the job. The
 * window deletes itself on close.
 */
#include "contents/archiver_progress_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"

namespace qx {

namespace {
constexpr int kPollMs = 100;
}  // namespace

const CommandTable& ArchiverProgressWindow::commandTable() {
  static const CommandTable table = {Keys(kClose, Qt::Key_Escape).named("progress.close")};
  return table;
}

ArchiverProgressWindow::ArchiverProgressWindow(Desktop& desktop, std::unique_ptr<ArchiverJob> job,
                                               const QString& title, const QString& what)
    : CommandWindow(desktop, commandTable()),
      job_(std::move(job)),
      line_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      count_(new QLabel(this)),
      output_(new QPlainTextEdit(this)),
      button_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* heading = new QLabel(what, this);
  heading->setWordWrap(true);
  line_->setTextFormat(Qt::PlainText);
  line_->setMinimumWidth(420);
  bar_->setRange(0, 0);  // busy until the archiver prints a percentage
  output_->setReadOnly(true);
  output_->hide();
  auto* layout = new QVBoxLayout(client);
  layout->addWidget(heading);
  layout->addWidget(bar_);
  layout->addWidget(line_);
  layout->addWidget(count_);
  layout->addWidget(output_, 1);
  layout->addLayout(ButtonRow({button_}));
  connect(button_, &QPushButton::clicked, this, &QWidget::close);
  connect(&timer_, &QTimer::timeout, this, &ArchiverProgressWindow::poll);
  timer_.start(kPollMs);
}

void ArchiverProgressWindow::poll() {
  // poll(0) returns at once so the GUI thread never blocks; the timer provides the waiting.
  const bool ended = job_->poll(0);
  showProgress();
  if (!ended) return;
  timer_.stop();
  const bool succeeded = job_->exitCode() == 0;
  emit finished(succeeded);
  // close() runs closeEvent, which finds the job ended and so does not cancel it.
  if (succeeded)
    close();
  else
    showFailure();
}

void ArchiverProgressWindow::showProgress() {
  const ArchiverProgress& progress = job_->progress().progress();
  // The bar leaves its busy state at the first percentage and is never set back to busy.
  if (progress.percent) {
    bar_->setRange(0, 100);
    bar_->setValue(*progress.percent);
  }
  line_->setText(QString::fromStdString(progress.lastLine));
  count_->setText(QStringLiteral("Lines: %1").arg(progress.lines));
}

void ArchiverProgressWindow::showFailure() {
  // Setting a 0 to 100 range stops the busy animation that an archiver without percentages left
  // running.
  bar_->setRange(0, 100);
  line_->setText(
      job_->exitCode() < 0
          ? QStringLiteral("The archiver was ended by a signal.")
          : QStringLiteral("The archiver ended with exit code %1.").arg(job_->exitCode()));
  output_->setPlainText(QString::fromStdString(job_->progress().output()));
  output_->show();
  // The button stays connected to close; after a failure the job has ended, so closing only
  // dismisses the window.
  button_->setText(QStringLiteral("Close"));
  resize(width(), 360);
}

void ArchiverProgressWindow::runCommand(int command) {
  if (command == kClose) close();
}

void ArchiverProgressWindow::closeEvent(QCloseEvent* event) {
  // Stopping the timer first keeps a later poll from emitting finished for a job the user ended.
  if (!job_->ended()) {
    timer_.stop();
    job_->cancel();
  }
  event->accept();
}

ArchiverProgressWindow* ShowBuildJob(Desktop& desktop, WindowId owner, const BuildPlan& plan,
                                     const QString& title, const QString& what) {
  int error = 0;
  // On failure StartBuild leaves the errno in error, which the message reports; on success the
  // window takes ownership of the job.
  std::unique_ptr<ArchiverJob> job = StartBuild(plan, error);
  if (!job) {
    Tell(desktop, owner, msg::kArchiverNotStarted, SystemError{error});
    return nullptr;
  }
  auto* progress = new ArchiverProgressWindow(desktop, std::move(job), title, what);
  progress->show();
  return progress;
}

}  // namespace qx
