#pragma once
// The "Okay", "Help" and "Cancel" row of the small dialogs.
#include <QHBoxLayout>

#include "platform/desktop.h"

class QDialog;

namespace qx {

// Okay accepts, Cancel rejects, Help (or F1) shows `helpPanel`; Okay is the
// default button.
QHBoxLayout* OkayHelpCancel(QDialog& dialog, Desktop& desktop, int helpPanel);

}  // namespace qx
