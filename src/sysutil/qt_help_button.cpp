/*
 * Builds the Help button and passes it to the shared help wiring, with a callback that shows the
 * dialog's help text in a box.
 */
#include "sysutil/qt_help_button.h"

#include <QDialog>
#include <QPushButton>

#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"

namespace qx {

QPushButton* HelpButton(QDialog& dialog, Desktop& desktop, const Message<>& help) {
  auto* button = new QPushButton(QStringLiteral("Help"), &dialog);
  WireHelp(dialog, button, [&dialog, &desktop, &help] {
    Tell(desktop, QtDesktop::idOf(&dialog), help);
  });
  return button;
}

}  // namespace qx
