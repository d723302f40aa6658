#include "sysutil/qt_help_button.h"

#include <QPushButton>

#include "frame/messages.h"
#include "platform/qt_desktop.h"

namespace qx {

QPushButton* HelpButton(QWidget& dialog, Desktop& desktop, const char* text, Icon icon) {
  auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
  QObject::connect(help, &QPushButton::clicked, &dialog, [&dialog, &desktop, text, icon] {
    ShowMessage(desktop, {Buttons::Enter, icon}, QtDesktop::idOf(&dialog), "%s", text);
  });
  return help;
}

}  // namespace qx
