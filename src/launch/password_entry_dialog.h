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
  // All that was typed (at most 11 characters).
  std::string text() const;
  QLineEdit* entry() const { return entry_; }

 private:
  QLineEdit* entry_;
};

}  // namespace qx
