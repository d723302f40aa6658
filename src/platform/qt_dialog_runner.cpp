#include "platform/qt_dialog_runner.h"

#include <QDialog>
#include <QTimer>

namespace qx {

int RunDialog(QDialog& dialog, const std::function<void()>& whenShown) {
  // exec() shows the dialog before its event loop takes this call.
  if (whenShown || dialogShownHook)
    QTimer::singleShot(0, &dialog, [&dialog, whenShown, hook = dialogShownHook] {
      if (whenShown) whenShown();
      if (hook) hook(dialog);
    });
  // A dialog holds up the window it belongs to, not every window of QX: the
  // help, the viewers it opens and the other master windows stay usable.
  if (dialog.parentWidget() && dialog.windowModality() == Qt::NonModal)
    dialog.setWindowModality(Qt::WindowModal);
  return dialog.exec();
}

}  // namespace qx
