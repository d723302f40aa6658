#pragma once
// The "Help" button of the system tools' dialogs: a box with the dialog's
// own help text.
#include "platform/desktop.h"

class QPushButton;
class QWidget;

namespace qx {

// A "Help" button in `dialog` that shows `text` (Enter, `icon`).
QPushButton* HelpButton(QWidget& dialog, Desktop& desktop, const char* text, Icon icon);

}  // namespace qx
