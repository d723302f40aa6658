#include "frame/qt_dialog_help.h"

#include <QDialog>
#include <QPushButton>
#include <QShortcut>

namespace qx {

void WireHelp(QDialog& dialog, QPushButton* help, Desktop& desktop, int panel) {
  WireHelp(dialog, help, [&desktop, panel] { desktop.showHelp(panel); });
}

// The shortcut belongs to the dialog's window: F1 reaches it from every
// control, also from those that take other keys themselves.
void WireHelp(QDialog& dialog, QPushButton* help, std::function<void()> show) {
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
  QObject::connect(f1, &QShortcut::activated, &dialog, show);
  if (help) QObject::connect(help, &QPushButton::clicked, &dialog, std::move(show));
}

}  // namespace qx
