#pragma once
// The Help of a dialog: its Help button and F1 anywhere in the dialog do the
// same, in every dialog.
#include <functional>

#include "platform/desktop.h"

class QDialog;
class QPushButton;

namespace qx {

// `help` (when the dialog has one) and F1 open help page `panel`.
void WireHelp(QDialog& dialog, QPushButton* help, Desktop& desktop, int panel);

// For a dialog with no help page: `help` and F1 run `show` (a message with
// the dialog's own help text).
void WireHelp(QDialog& dialog, QPushButton* help, std::function<void()> show);

}  // namespace qx
