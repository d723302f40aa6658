/*
 * Serves the group-window requests with Qt widgets. Each ProgramGroup records its open window as a
 * WindowId, which is turned back into a widget to raise, refill, minimise or close it. The single
 * Group Manager is held by a guarded pointer that becomes null when that window is deleted. The
 * edit and choice dialogs are built on the stack over the owner's widget and run modally. The
 * closing callbacks decide what comes up next: the manager after the last group window, or the
 * master window or program exit after the manager.
 */
#include "launch/qt_group_windows.h"

#include <QApplication>
#include <QListWidget>

#include "frame/frame_state.h"
#include "launch/add_program_dialog.h"
#include "launch/copy_move_program_dialog.h"
#include "launch/group_editor_dialog.h"
#include "launch/group_manager_window.h"
#include "launch/group_window.h"
#include "launch/lockup_dialog.h"
#include "launch/password_entry_dialog.h"
#include "launch/qt_screen_cover.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {

// Restores, shows and activates a window and gives its list the focus.
void BringUp(QWidget* window, QListWidget* list) {
  // A minimised window is restored first so that raising and activating it make it visible.
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  list->setFocus();
}

template <typename Dialog>
bool Run(Dialog& dialog) {
  return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace

QtGroupWindows::QtGroupWindows(Desktop& desktop, LaunchWindows& launch, MasterWindowDoor& master)
    : context_{desktop,
               *this,
               launch,
               master,
               TheFrame().settings,
               TheFrame().profile,
               TheSecureMode()},
      lostWindows_([this](QWidget*) { return windowsComeBack(); }) {}

bool QtGroupWindows::windowsComeBack() const {
  return !context_.settings.passwordHash.empty() && !context_.secure.shuttingDown;
}

QtGroupWindows::~QtGroupWindows() {
  // Set before closing, so that groupWindowClosed opens no Group Manager during teardown.
  closingAll_ = true;
  closeAllGroupWindows();
  // data() is null once the manager has been deleted, and deleting null does nothing.
  delete manager_.data();
}

bool QtGroupWindows::openGroupWindow(ProgramGroup& group, WindowId) {
  // A group without a title gets no window, and the answer is false.
  if (group.title.empty()) return false;
  if (auto* open = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(group.window))) {
    BringUp(open, open->list());
    return true;
  }
  // The new window is not kept here; this object finds group windows only through each group's
  // window id.
  new GroupWindow(*this, group);
  return true;
}

void QtGroupWindows::closeGroupWindow(ProgramGroup& group) {
  if (QWidget* window = QtDesktop::widgetOf(group.window)) window->close();
  // The id is cleared even when no widget was found, so a stale id does not remain.
  group.window = 0;
}

void QtGroupWindows::refillGroupWindow(ProgramGroup& group) {
  if (auto* open = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(group.window))) open->refill();
}

void QtGroupWindows::minimizeWindow(WindowId window) {
  if (QWidget* widget = QtDesktop::widgetOf(window)) widget->showMinimized();
}

void QtGroupWindows::openGroupManager() {
  if (manager_) {
    BringUp(manager_, manager_->list());
    return;
  }
  manager_ = new GroupManagerWindow(*this);
  // With a password set, the manager starts minimised.
  if (context_.settings.passwordHash.empty())
    manager_->show();
  else
    manager_->showMinimized();
}

WindowId QtGroupWindows::groupManager() const { return QtDesktop::idOf(manager_.data()); }

void QtGroupWindows::editProgram(WindowId owner, ProgramGroup& group, GroupProgram* entry) {
  AddProgramDialog dialog(context_, QtDesktop::widgetOf(owner), group, entry);
  Run(dialog);
}

void QtGroupWindows::editGroup(WindowId owner, ProgramGroup* group) {
  GroupEditorDialog dialog(context_, QtDesktop::widgetOf(owner), group);
  Run(dialog);
}

ProgramGroup* QtGroupWindows::chooseTargetGroup(WindowId owner) {
  CopyMoveProgramDialog dialog(context_.desktop, QtDesktop::widgetOf(owner));
  // Cancel, Escape or closing give null.
  return Run(dialog) ? dialog.chosen() : nullptr;
}

bool QtGroupWindows::askPassword(WindowId owner, std::string& text) {
  PasswordEntryDialog dialog(context_.desktop, QtDesktop::widgetOf(owner));
  const bool okay = Run(dialog);
  // On rejection `text` is emptied rather than left as it was.
  text = okay ? dialog.text() : std::string();
  return okay;
}

bool QtGroupWindows::askLockup(WindowId owner, const std::string& prompt, std::string& text) {
  LockupDialog dialog(QtDesktop::widgetOf(owner), prompt);
  const bool okay = Run(dialog);
  text = okay ? dialog.text() : std::string();
  return okay;
}

WindowId QtGroupWindows::holdScreen() {
  // Only one cover exists at a time: repeated calls return the same id until releaseScreen deletes
  // it.
  if (!cover_) cover_ = new ScreenCover;
  return QtDesktop::idOf(cover_);
}

void QtGroupWindows::releaseScreen() {
  delete cover_;
  cover_ = nullptr;
}

void QtGroupWindows::closeAllGroupWindows() {
  for (const auto& group : TheGroups().groups) closeGroupWindow(*group);
}

bool QtGroupWindows::anyGroupWindowOpen() const {
  for (const auto& group : TheGroups().groups)
    if (QtDesktop::widgetOf(group->window)) return true;
  return false;
}

void QtGroupWindows::groupWindowClosed(ProgramGroup&) {
  if (!closingAll_ && !anyGroupWindowOpen() && !context_.secure.shuttingDown)
    openGroupManager();
}

void QtGroupWindows::groupManagerClosed() {
  const bool groupWindows = anyGroupWindowOpen();
  // The master comes forward when no groups exist or no group window is open; the program exits
  // only when there is neither a master window nor a group window.
  if (TheGroups().groups.empty() || !groupWindows) context_.master.bringToFront();
  if (!context_.master.exists() && !groupWindows) QApplication::exit(0);
}

}  // namespace qx
