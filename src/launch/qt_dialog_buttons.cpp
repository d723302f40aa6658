#include "launch/qt_dialog_buttons.h"

#include <QDialog>
#include <QPushButton>
#include <QShortcut>

#include "frame/qt_button_row.h"

namespace qx {

void ConnectHelp(QDialog& dialog, QPushButton* help, Desktop& desktop, int helpPanel) {
  QObject::connect(help, &QPushButton::clicked, &dialog,
                   [&desktop, helpPanel] { desktop.showHelp(helpPanel); });
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), &dialog), &QShortcut::activated, help,
                   &QPushButton::click);
}

QHBoxLayout* OkayHelpCancel(QDialog& dialog, Desktop& desktop, int helpPanel) {
  auto* okay = new QPushButton(QStringLiteral("Okay"), &dialog);
  auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  QObject::connect(okay, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  ConnectHelp(dialog, help, desktop, helpPanel);
  return ButtonRow({okay, help, cancel});
}

}  // namespace qx
