#pragma once
// "QX:  Password Entry": a password typed unseen.
#include <QDialog>
#include <string>

#include "platform/desktop.h"

class QLineEdit;

namespace qx {

class PasswordEntryDialog : public QDialog {
  Q_OBJECT

 public:
  PasswordEntryDialog(Desktop& desktop, QWidget* owner);
  // The first 10 characters typed.
  std::string text() const;
  QLineEdit* entry() const { return entry_; }

 private:
  QLineEdit* entry_;
};

}  // namespace qx
