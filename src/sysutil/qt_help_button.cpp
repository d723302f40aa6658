#include "sysutil/qt_help_button.h"

#include <QPushButton>

#include "platform/qt_desktop.h"

namespace qx {

QPushButton* HelpButton(QWidget& dialog, Desktop& desktop, const Message<>& help) {
  auto* button = new QPushButton(QStringLiteral("Help"), &dialog);
  QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &desktop, &help] {
    Tell(desktop, QtDesktop::idOf(&dialog), help);
  });
  return button;
}

}  // namespace qx
