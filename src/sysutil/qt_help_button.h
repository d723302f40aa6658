#pragma once
// The "Help" button of the system tools' dialogs: a box with the dialog's
// own help text.
#include "frame/message.h"

class QPushButton;
class QWidget;

namespace qx {

// A "Help" button in `dialog` that shows `help`.
QPushButton* HelpButton(QWidget& dialog, Desktop& desktop, const Message<>& help);

}  // namespace qx
