/*
 * Carries out start-up on the window side: it creates the master window, Program Setup or the
 * Group Manager, and runs autostart. It also accepts hand-offs from later starts on a listening
 * socket watched by a QSocketNotifier. Each hand-off either raises the master window or queues one
 * openPath call per argument on it. master_ is a QPointer, so it turns null once the master widget
 * is deleted, and it is checked before use.
 */
#include "app/qt_startup_windows.h"

#include <QApplication>
#include <QSocketNotifier>

#include "config/program_setup_dialog.h"
#include "frame/frame_state.h"
#include "master/master_window.h"
#include "platform/instance_guard.h"
#include "platform/qt_desktop.h"

namespace qx {

QtStartupWindows::QtStartupWindows(QtDesktop& desktop, const MasterDoors& doors)
    : desktop_(desktop), doors_(doors), groups_(desktop, doors.launch, *this) {}

WindowId QtStartupWindows::createMasterWindow(const std::vector<std::string>& arguments) {
  auto* master = new MasterWindow(doors_, arguments);
  master_ = master;
  desktop_.createHelpInstance();
  master->show();
  return QtDesktop::idOf(master);
}

void QtStartupWindows::openProgramSetup() {
  // Its Help works before the master window exists.
  desktop_.createHelpInstance();
  FrameState& frame = TheFrame();
  OpenProgramSetup(desktop_, kDesktopWindow, frame.settings, frame.profile);
}

WindowId QtStartupWindows::createGroupManager() {
  desktop_.createHelpInstance();
  groups_.openGroupManager();
  return groups_.groupManager();
}

void QtStartupWindows::runAutostart(WindowId owner) {
  GroupContext& context = groups_.context();
  const bool handled = RunAutostart(context, owner) > 0;
  if (handled && context.settings.startMinimized && owner != groups_.groupManager())
    groups_.minimizeWindow(owner);
}

void QtStartupWindows::bringToFront() {
  if (!master_) return;
  if (master_->isMinimized()) master_->showNormal();
  master_->show();
  master_->raise();
  master_->activateWindow();
}

void QtStartupWindows::acceptHandOffs(int listeningSocket, WindowId master) {
  if (listeningSocket < 0) return;
  // The master is looked up by its id, replacing any window set earlier.
  master_ = QtDesktop::widgetOf(master);
  handOffs_ = new QSocketNotifier(listeningSocket, QSocketNotifier::Read, this);
  connect(handOffs_, &QSocketNotifier::activated, this,
          [this, listeningSocket] { receiveHandOff(listeningSocket); });
}

void QtStartupWindows::receiveHandOff(int listeningSocket) {
  auto handOff = ReceiveHandOff(listeningSocket);
  if (!handOff || !master_) return;
  if (handOff->arguments.empty()) {
    // A hand-off with no arguments only brings the master forward. Queued calls run later on the
    // window thread's loop and are found by name, so the master's class must declare bringToFront
    // and openPath as slots or invokables.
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
  // Once any window is destroyed, no further hand-offs are read.
  if (handOffs_) handOffs_->setEnabled(false);
  QWidget* widget = QtDesktop::widgetOf(window);
  if (widget == master_) master_ = nullptr;
  delete widget;
}

std::optional<std::string> QtStartupWindows::askPassword() {
  std::string typed;
  // A refused dialog gives nullopt; an empty typed password is still a value.
  if (!groups_.askPassword(kDesktopWindow, typed)) return std::nullopt;
  return typed;
}

}  // namespace qx
