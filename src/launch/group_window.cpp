/*
 * Shows one program group's entries in a list window and runs that window's menu commands on the
 * group. The constructor builds the list, records the window's id in the group, fills and shows
 * the window, and restores or saves its position. runCommand hands each command to the shared
 * group-command routines with the group and the list's selection, then refills the list after the
 * commands that can change the entries. closeEvent clears the group's window id and tells the
 * group-window collection, and moveEvent records the first place the window manager picks when no
 * saved place was restored.
 */
#include "launch/group_window.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMoveEvent>

#include "launch/group_commands.h"
#include "launch/qt_group_windows.h"
#include "launch/qt_group_list.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 42;
constexpr int kKeysHelpPanel = 9;
}  // namespace

// The table is built once, on the first call, in a function-local static, and every GroupWindow
// hands the same table to CommandWindow.
const CommandTable& GroupWindow::commandTable() {
  const auto ctrl = Qt::ControlModifier;
  static const CommandTable table = {
      Menu(QStringLiteral("~Programs")),
      Item(QStringLiteral("~Add"), kAdd).named("group.add"),
      Item(QStringLiteral("~Edit"), kEdit).named("group.edit"),
      Item(QStringLiteral("~Delete"), kDelete, ctrl | Qt::Key_D).named("group.delete"),
      Item(QStringLiteral("~Move"), kMove).named("group.move"),
      Item(QStringLiteral("~Copy"), kCopy).named("group.copy"),
      Item(QStringLiteral("~Run"), kRun).named("group.run"),
      Menu(QStringLiteral("~Misc")),
      Item(QStringLiteral("~Save Pos"), kSavePos).named("group.savePos"),
      Item(QStringLiteral("~GrpMngr"), kGrpMngr, {Qt::Key_F4, ctrl | Qt::Key_G})
          .named("group.grpMngr"),
      Item(QStringLiteral("~Master"), kMaster, {Qt::Key_F5, ctrl | Qt::Key_M})
          .named("group.master"),
      Item(QStringLiteral("E~xit"), kExit, Qt::Key_F3).named("group.exit"),
      BarItem(QStringLiteral("F1=Help"), kHelp, Qt::Key_F1).named("group.help"),
      Keys(kKeysHelp, ctrl | Qt::Key_K).named("group.keysHelp"),
  };
  return table;
}

GroupWindow::GroupWindow(QtGroupWindows& groups, ProgramGroup& group)
    : CommandWindow(groups.context().desktop, commandTable()),
      groups_(groups),
      group_(group),
      list_(MakeGroupList(this, 957)) {
  setWindowTitle(QStringLiteral("QX:  Group"));
  // The id is stored before any command can run, because runCommand compares it with this window's
  // id before refilling.
  group_.window = QtDesktop::idOf(this);
  WireListWindow(*this, *list_, [this] { runCommand(kRun); });
  refill();
  resize(360, 280);
  // Saving right after restoring writes back either the restored place or, when there was none,
  // the provisional place that moveEvent later replaces.
  const bool restored = RestoreGroupWindowPosition(groups_.context(), group_);
  SaveGroupWindowPosition(groups_.context(), group_);
  if (group_.startMinimized)
    showMinimized();
  else
    show();
  // Without a saved place the one just saved is not yet where the window
  // manager puts the window; that place replaces it once known.
  awaitingPlacement_ = !restored;
}

void GroupWindow::refill() {
  setWindowTitle(QString::fromStdString(group_.title));
  FillGroupList(*list_, ProgramTitles(group_), groups_.context().settings);
}

std::optional<std::string> GroupWindow::selection() const { return SelectedText(*list_); }

void GroupWindow::runCommand(int command) {
  GroupContext& context = groups_.context();
  switch (command) {
    case kAdd:
      AddProgramCommand(context, group_);
      break;
    case kEdit:
      EditProgramCommand(context, group_, selection());
      break;
    case kDelete:
      DeleteProgramCommand(context, group_, selection());
      break;
    case kMove:
    case kCopy:
      CopyMoveProgramCommand(context, group_, selection(), command == kMove);
      break;
    case kRun:
      // Only a run that succeeds minimizes the window; it returns without a refill because running
      // leaves the entries unchanged.
      if (RunProgramCommand(context, group_, selection())) showMinimized();
      return;
    case kSavePos:
      SaveGroupWindowPosition(context, group_);
      return;
    case kGrpMngr:
      groups_.openGroupManager();
      return;
    case kMaster:
      MasterCommand(context, group_.window);
      return;
    case kExit:
      close();
      return;
    case kHelp:
      context.desktop.showHelp(kHelpPanel);
      return;
    case kKeysHelp:
      context.desktop.showHelp(kKeysHelpPanel);
      return;
  }
  // Add, Edit, Delete, Move and Copy reach this line. The list is refilled only while the group
  // still names this window, so nothing is refilled once closeEvent has set the id to 0.
  if (group_.window == QtDesktop::idOf(this)) refill();
}

void GroupWindow::closeEvent(QCloseEvent* event) {
  // A zero id means the group has no open window; groupWindowClosed is called only after it is
  // cleared.
  group_.window = 0;
  groups_.groupWindowClosed(group_);
  event->accept();
}

// Focus goes straight to the list so that keys act on the entries.
void GroupWindow::focusInEvent(QFocusEvent*) { list_->setFocus(); }

void GroupWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Only the first move in the normal state after construction without a restored place is saved.
  // Minimized or maximized geometry is skipped, and the cleared flag keeps later moves from
  // overwriting the saved place.
  if (!awaitingPlacement_ || isMinimized() || isMaximized()) return;
  awaitingPlacement_ = false;
  SaveGroupWindowPosition(groups_.context(), group_);
}

}  // namespace qx
