#pragma once
// "QX:  Program input": one line of text for a program start.
#include <QDialog>
#include <string>

#include "platform/desktop.h"

class QLineEdit;

namespace qx {

class ProgramInputDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxText = 10240;

  ProgramInputDialog(Desktop& desktop, QWidget* owner, const std::string& text);
  std::string text() const;
  QLineEdit* entry() const { return entry_; }

 private:
  QLineEdit* entry_;
};

// Okay: `text` takes the entry field's text and the answer is true.
bool AskProgramInput(Desktop& desktop, WindowId owner, std::string& text);

}  // namespace qx
