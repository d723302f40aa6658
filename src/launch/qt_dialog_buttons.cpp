/*
 * Makes the three buttons as children of the dialog and wires Okay to accept and Cancel to reject.
 * Help is left to WireHelp with the given panel, and ButtonRow lays out the buttons in that order.
 */
#include "launch/qt_dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

#include "frame/qt_button_row.h"
#include "frame/qt_dialog_help.h"

namespace qx {

QHBoxLayout* OkayHelpCancel(QDialog& dialog, Desktop& desktop, int helpPanel) {
  auto* okay = new QPushButton(QStringLiteral("Okay"), &dialog);
  auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  QObject::connect(okay, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  WireHelp(dialog, help, desktop, helpPanel);
  return ButtonRow({okay, help, cancel});
}

}  // namespace qx
