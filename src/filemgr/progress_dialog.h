#pragma once
// The progress window of a long copy, move or delete: the current file, the
// bytes and files done, and Cancel, which stops the work after that file.
#include <QDialog>
#include <QElapsedTimer>

#include "filemgr/file_op_dialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qx {

class ProgressDialog : public QDialog, public ProgressDisplay {
  Q_OBJECT

 public:
  ProgressDialog(QWidget* owner, const QString& title);

  void show(const ProgressCounts& counts) override;
  bool cancelled() override { return cancelled_; }

  QLabel* nameLabel() const { return name_; }
  QLabel* countsLabel() const { return counts_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  // Escape and closing the window are Cancel: the work must learn of it.
  void reject() override;

 private:
  // Puts the latest counts into the labels; once per round of events, as a
  // copy of many small files reports far more often than anyone can read.
  void refresh();

  QLabel* name_;
  QLabel* counts_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QElapsedTimer sincePump_;
  ProgressCounts latest_;
  bool refreshPosted_ = false;
  bool cancelled_ = false;
};

}  // namespace qx
