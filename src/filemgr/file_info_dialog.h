#pragma once
// "QX:  File Info": a file's last-write date and time in six
// spin buttons and four attribute boxes. It edits the record it is given and
// writes into it only on Okay.
#include <QDialog>

#include "filemgr/file_info.h"
#include "platform/desktop.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace qx {

class FileInfoDialog : public QDialog {
  Q_OBJECT
 public:
  FileInfoDialog(Desktop& desktop, QWidget* owner, FileStatus& status, bool extendedAttributes);

  QSpinBox* year() const { return spins_[0]; }
  QSpinBox* month() const { return spins_[1]; }
  QSpinBox* day() const { return spins_[2]; }
  QSpinBox* hour() const { return spins_[3]; }
  QSpinBox* minute() const { return spins_[4]; }
  QSpinBox* second() const { return spins_[5]; }
  QCheckBox* readOnly() const { return readOnly_; }
  QCheckBox* archived() const { return archived_; }
  QCheckBox* hidden() const { return hidden_; }
  QCheckBox* system() const { return system_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }

 private:
  void okay();

  Desktop& desktop_;
  FileStatus& status_;
  QSpinBox* spins_[6];
  QCheckBox* readOnly_;
  QCheckBox* archived_;
  QCheckBox* hidden_;
  QCheckBox* system_;
  QPushButton* okay_;
  QPushButton* help_;
};

}  // namespace qx
