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
  return dialog.exec();
}

}  // namespace qx
