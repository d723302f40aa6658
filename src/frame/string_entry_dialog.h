#pragma once
// The one-line prompt "QX:  String Entry" many commands ask with.
#include <QDialog>
#include <string>

#include "platform/desktop.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qx {

class StringEntryDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 255;

  StringEntryDialog(Desktop& desktop, QWidget* owner, const QString& prompt);

  QLabel* promptLabel() const { return prompt_; }
  QLineEdit* entry() const { return entry_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* prompt_;
  QLineEdit* entry_;
  QPushButton* okay_;
  QPushButton* help_;
  QPushButton* cancel_;
};

// Asks `prompt` (which replaces the label "Enter text:"). Okay stores the text
// typed (at most 255 characters) in `answer` and returns true; Cancel and Esc
// return false with `answer` empty.
bool AskString(Desktop& desktop, QWidget* owner, const std::string& prompt, std::string& answer);

}  // namespace qx
