/*
 * The Group Manager window lists the group titles and runs its menu and key commands through
 * runCommand. runCommand passes the list's selected text to the group commands. Commands that may
 * change the groups or the password refill the list and relabel Exit. Exit closes the window when
 * no password is set. With a password, a confirmed shutdown blanks the cursor, hides the window
 * and ends the application instead. A user's close then only minimises.
 */
#include "launch/group_manager_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>

#include "sysutil/window_commands.h"
#include "launch/group_commands.h"
#include "launch/qt_group_list.h"
#include "launch/qt_group_windows.h"
#include "launch/secure_mode.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 43;
constexpr int kKeysHelpPanel = 9;
const QString kExitText = QStringLiteral("E~xit");
}  // namespace

// The function-local static is built once, on the first call, and shared by every Group Manager
// window.
const CommandTable& GroupManagerWindow::commandTable() {
  const auto ctrl = Qt::ControlModifier;
  static const CommandTable table = {
      Menu(QStringLiteral("~Groups")),
      Item(QStringLiteral("~Add"), kAdd).named("groupManager.add"),
      Item(QStringLiteral("~Edit"), kEdit).named("groupManager.edit"),
      Item(QStringLiteral("~Delete"), kDelete, ctrl | Qt::Key_D).named("groupManager.delete"),
      Item(QStringLiteral("~Open"), kOpen).named("groupManager.open"),
      Menu(QStringLiteral("~Misc")),
      Item(QStringLiteral("~Save Grp Pos"), kSaveGrpPos).named("groupManager.saveGrpPos"),
      Item(QStringLiteral("~Master"), kMaster, {Qt::Key_F5, ctrl | Qt::Key_M})
          .named("groupManager.master"),
      Submenu(QStringLiteral("Secure Group Mode")),
      Item(QStringLiteral("~Minimize all"), kMinimizeAll).named("groupManager.minimizeAll"),
      Item(QStringLiteral("Restore ~all"), kRestoreAll).named("groupManager.restoreAll"),
      Item(QStringLiteral("~Password"), kPassword).named("groupManager.password"),
      Item(QStringLiteral("~Relinquish"), kRelinquish).named("groupManager.relinquish"),
      Item(QStringLiteral("~Lockup"), kLockup).named("groupManager.lockup"),
      EndSubmenu(),
      Item(kExitText, kExit, {Qt::Key_F3, Qt::Key_Escape}).named("groupManager.exit"),
      BarItem(QStringLiteral("F1=Help"), kHelp, Qt::Key_F1).named("groupManager.help"),
      Keys(kKeysHelp, ctrl | Qt::Key_K).named("groupManager.keysHelp"),
  };
  return table;
}

GroupManagerWindow::GroupManagerWindow(QtGroupWindows& groups)
    : CommandWindow(groups.context().desktop, commandTable()),
      groups_(groups),
      list_(MakeGroupList(this, 963)) {
  setWindowTitle(QStringLiteral("QX:  Group Manager"));
  // Activating a list item runs Open on it.
  WireListWindow(*this, *list_, [this] { runCommand(kOpen); });
  resize(320, 300);
  refill();
}

void GroupManagerWindow::refill() {
  GroupContext& context = groups_.context();
  FillGroupList(*list_, GroupTitles(), context.settings);
  // While a password is set Exit reads "Shutdown", matching what exit() then does.
  menus_.setText(kExit, context.settings.passwordHash.empty() ? kExitText
                                                          : QStringLiteral("Shutdown"));
}

void GroupManagerWindow::runCommand(int command) {
  GroupContext& context = groups_.context();
  const WindowId self = QtDesktop::idOf(this);
  const auto selection = SelectedText(*list_);
  // Cases that break go on to refill(); those that return leave the list and Exit label as they
  // are.
  switch (command) {
    case kAdd:
      AddGroupCommand(context, self);
      break;
    case kEdit:
      EditGroupCommand(context, self, selection);
      break;
    case kDelete:
      DeleteGroupCommand(context, self, selection);
      break;
    case kOpen:
      OpenGroupCommand(context, self, selection);
      return;
    case kSaveGrpPos:
      SaveGroupPositionsCommand(context, self);
      return;
    case kMaster:
      MasterCommand(context, self);
      return;
    case kMinimizeAll:
      MinimizeOrRestoreOthers(context.desktop, self, WindowAction::Minimize);
      return;
    case kRestoreAll:
      MinimizeOrRestoreOthers(context.desktop, self, WindowAction::Restore);
      return;
    case kPassword:
      PasswordCommand(context, self);
      break;
    case kRelinquish:
      RelinquishCommand(context, self);
      break;
    case kLockup:
      LockupCommand(context, self);
      return;
    case kExit:
      exit();
      return;
    case kHelp:
      context.desktop.showHelp(kHelpPanel);
      return;
    case kKeysHelp:
      context.desktop.showHelp(kKeysHelpPanel);
      return;
  }
  refill();
}

void GroupManagerWindow::exit() {
  GroupContext& context = groups_.context();
  // Without a password Exit just closes the window, through closeEvent.
  if (context.settings.passwordHash.empty()) {
    close();
    return;
  }
  // A refused or cancelled shutdown leaves everything as it was.
  if (!ShutdownCommand(context, QtDesktop::idOf(this))) return;
  // The system goes down: QX has cleaned up and ends.
  QApplication::setOverrideCursor(Qt::BlankCursor);
  hide();
  // Ends the event loop with status 0.
  QApplication::exit(0);
}

void GroupManagerWindow::closeEvent(QCloseEvent* event) {
  GroupContext& context = groups_.context();
  // The user's close (the window manager's) minimises while a password is
  // set; the program's own, as it ends, is taken.
  if (!context.settings.passwordHash.empty() && !context.secure.shuttingDown &&
      event->spontaneous()) {
    event->ignore();
    showMinimized();
    return;
  }
  event->accept();
  // Notified only after the close is taken.
  groups_.groupManagerClosed();
}

// The window passes its focus on to the list, so keys reach the list.
void GroupManagerWindow::focusInEvent(QFocusEvent*) { list_->setFocus(); }

}  // namespace qx
