#include "launch/qt_dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

namespace qx {

QHBoxLayout* OkayHelpCancel(QDialog& dialog, Desktop& desktop, int helpPanel) {
  auto* okay = new QPushButton(QStringLiteral("Okay"), &dialog);
  auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  okay->setDefault(true);
  help->setAutoDefault(false);
  cancel->setAutoDefault(false);
  QObject::connect(okay, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(help, &QPushButton::clicked, &dialog,
                   [&desktop, helpPanel] { desktop.showHelp(helpPanel); });
  auto* row = new QHBoxLayout;
  row->addWidget(okay);
  row->addWidget(help);
  row->addWidget(cancel);
  return row;
}

}  // namespace qx
