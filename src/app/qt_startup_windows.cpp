#include "app/qt_startup_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSocketNotifier>

#include "filemgr/master_window.h"
#include "platform/instance_guard.h"
#include "platform/qt_desktop.h"

namespace qx {

WindowId QtStartupWindows::createMasterWindow(const std::vector<std::string>& arguments) {
  auto* master = new MasterWindow(doors_, arguments);
  master_ = master;
  desktop_.createHelpInstance();
  master->show();
  return QtDesktop::idOf(master);
}

WindowId QtStartupWindows::createGroupManager() {
  auto* manager = new QMainWindow;
  manager->setWindowTitle(QStringLiteral("QX:  Group Manager"));
  manager->setCentralWidget(
      new QLabel(QStringLiteral("The Group Manager is not available in this version of QX yet.")));
  manager->showMinimized();
  return QtDesktop::idOf(manager);
}

void QtStartupWindows::acceptHandOffs(int listeningSocket, WindowId master) {
  if (listeningSocket < 0) return;
  master_ = QtDesktop::widgetOf(master);
  handOffs_ = new QSocketNotifier(listeningSocket, QSocketNotifier::Read, this);
  connect(handOffs_, &QSocketNotifier::activated, this,
          [this, listeningSocket] { receiveHandOff(listeningSocket); });
}

void QtStartupWindows::receiveHandOff(int listeningSocket) {
  auto handOff = ReceiveHandOff(listeningSocket);
  if (!handOff || !master_) return;
  if (handOff->arguments.empty()) {
    QMetaObject::invokeMethod(master_, "bringToFront", Qt::QueuedConnection);
    return;
  }
  QString base = QString::fromStdString(handOff->baseDirectory);
  for (const std::string& argument : handOff->arguments)
    QMetaObject::invokeMethod(master_, "openPath", Qt::QueuedConnection,
                              Q_ARG(QString, QString::fromStdString(argument)),
                              Q_ARG(QString, base));
}

void QtStartupWindows::runMessageLoop() { QApplication::exec(); }

void QtStartupWindows::destroyWindow(WindowId window) {
  if (handOffs_) handOffs_->setEnabled(false);
  QWidget* widget = QtDesktop::widgetOf(window);
  if (widget == master_) master_ = nullptr;
  delete widget;
}

}  // namespace qx
