#pragma once
// "QX:  Program Inputs" (template 600): arguments and launch options for a start.
#include <QDialog>
#include <functional>
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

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

  // Tests only: called with each dialog once it is shown.
  static inline std::function<void(ProgramInputsDialog&)> openedHook;

 private:
  QLineEdit* arguments_;
  QRadioButton* fullScreen_;
  QRadioButton* maximized_;
  QRadioButton* minimized_;
  QRadioButton* default_;
  QCheckBox* keep_;
};

// Okay: `text` and `launch` take the dialog's values and the answer is true;
// Cancel, Escape or closing change nothing.
bool AskProgramInputs(Desktop& desktop, WindowId owner, std::string& text, LaunchFlags& launch);

}  // namespace qx
