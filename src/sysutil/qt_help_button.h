#pragma once
// The "Help" button of the system tools' dialogs, which have no help page: it
// and F1 show a box with the dialog's own help text.
#include "frame/message.h"

class QDialog;
class QPushButton;

namespace qx {

// A "Help" button in `dialog` that, as F1 does, shows `help`.
QPushButton* HelpButton(QDialog& dialog, Desktop& desktop, const Message<>& help);

}  // namespace qx
