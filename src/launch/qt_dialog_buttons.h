#pragma once
// The "Okay", "Help" and "Cancel" row of the small launch dialogs, and the
// Help button of every launch dialog.
#include <QHBoxLayout>

#include "platform/desktop.h"

class QDialog;
class QPushButton;

namespace qx {

// Okay accepts, Cancel rejects, Help (or F1) shows `helpPanel`; Okay is the
// default button.
QHBoxLayout* OkayHelpCancel(QDialog& dialog, Desktop& desktop, int helpPanel);

// `help`, and F1 anywhere in the dialog, show `helpPanel`.
void ConnectHelp(QDialog& dialog, QPushButton* help, Desktop& desktop, int helpPanel);

}  // namespace qx
