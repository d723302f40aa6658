#pragma once
// "QX:  Program Inputs": arguments and launch options for a start.
#include <QDialog>
#include <string>

#include "launch/launch_flags.h"
#include "launch/qt_launch_options.h"
#include "platform/desktop.h"

class QLineEdit;

namespace qx {

class ProgramInputsDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxArguments = 1000;

  ProgramInputsDialog(Desktop& desktop, QWidget* owner, const std::string& text,
                      const LaunchFlags& launch);

  std::string text() const;
  // The options as the buttons show them; "Default" leaves all three off.
  LaunchFlags launch() const;

 private:
  QLineEdit* arguments_;
  LaunchOptionButtons options_;
};

// Okay: `text` and `launch` take the dialog's values and the answer is true;
// Cancel, Escape or closing change nothing.
bool AskProgramInputs(Desktop& desktop, WindowId owner, std::string& text, LaunchFlags& launch);

}  // namespace qx
