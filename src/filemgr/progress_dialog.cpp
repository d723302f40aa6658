/*
 * Shows progress in a window-modal dialog with a name label, a counts label, a bar from 0 to 1000
 * and Cancel. Each report from show is stored and painted by a single queued refresh, while show
 * itself runs the event loop only when 50 ms have passed, so Cancel clicks and repaints get
 * through during the work.
 */
#include "filemgr/progress_dialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {
namespace {

constexpr int kPumpEveryMs = 50;  // often enough to repaint and see Cancel

}  // namespace

ProgressDialog::ProgressDialog(QWidget* owner, const QString& title)
    : QDialog(owner),
      name_(new QLabel(this)),
      counts_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  setMinimumWidth(420);
  bar_->setRange(0, 1000);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_);
  layout->addWidget(counts_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  // Cancel acts once: the button is disabled and relabelled, and cancelled() then stays true for
  // the work to poll.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (cancelled_) return;
    cancelled_ = true;
    cancel_->setEnabled(false);
    cancel_->setText(QStringLiteral("Stopping"));
  });
  // Shown from the constructor, so the window is up before the first report.
  QDialog::show();
}

// Routed through the button so Escape and closing take the same once-only path.
void ProgressDialog::reject() { cancel_->click(); }

void ProgressDialog::show(const ProgressCounts& counts) {
  latest_ = counts;
  // Only one refresh is queued at a time; later reports just overwrite latest_, which refresh
  // reads when it runs.
  if (!refreshPosted_) {
    refreshPosted_ = true;
    QMetaObject::invokeMethod(this, &ProgressDialog::refresh, Qt::QueuedConnection);
  }
  // The timer starts invalid, so the first report runs the events at once.
  if (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpEveryMs) {
    QCoreApplication::processEvents();
    sincePump_.restart();
  }
}

void ProgressDialog::refresh() {
  refreshPosted_ = false;
  const QLocale locale;
  name_->setText(QString::fromStdString(latest_.name));
  counts_->setText(QStringLiteral("%1 of %2 bytes, %3 of %4 files")
                       .arg(locale.toString(qulonglong(latest_.bytesDone)),
                            locale.toString(qulonglong(latest_.bytesTotal)))
                       .arg(latest_.filesDone)
                       .arg(latest_.filesTotal));
  // Example: 5 of 20 bytes gives 250; with no bytes to count the bar follows files, 3 of 4 giving
  // 750, and a filesTotal of 0 is raised to 1 so nothing divides by zero.
  bar_->setValue(latest_.bytesTotal
                     ? int(latest_.bytesDone * 1000 / latest_.bytesTotal)
                     : latest_.filesDone * 1000 / std::max(latest_.filesTotal, 1));
}

}  // namespace qx
