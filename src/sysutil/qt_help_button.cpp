#include "sysutil/qt_help_button.h"

#include <QDialog>
#include <QPushButton>

#include "frame/messages.h"
#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"

namespace qx {

QPushButton* HelpButton(QDialog& dialog, Desktop& desktop, const char* text, Icon icon) {
  auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
  WireHelp(dialog, help, [&dialog, &desktop, text, icon] {
    ShowMessage(desktop, {Buttons::Enter, icon}, QtDesktop::idOf(&dialog), "%s", text);
  });
  return help;
}

}  // namespace qx
