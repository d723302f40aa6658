#pragma once
// "QX:  Temporary Lockup": the password that locks the
// screen, and, without Cancel, the one that frees it.
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace qx {

class LockupDialog : public QDialog {
  Q_OBJECT

 public:
  // The lock prompt with Cancel when `prompt` is empty; else `prompt` alone.
  LockupDialog(QWidget* owner, const std::string& prompt);
  // All that was typed (at most 11 characters), unseen.
  std::string text() const;
  QLineEdit* entry() const { return entry_; }
  QPushButton* cancel() const { return cancel_; }

 private:
  void keepFocus(QWidget* before, QWidget* now);

  QLineEdit* entry_;
  QPushButton* cancel_;
};

}  // namespace qx
