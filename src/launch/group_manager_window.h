#pragma once
// The Group Manager: the program groups, sorted, each opened in its own window
// with Enter or a double click; menu and keys 962, with the secure group
// mode submenu.
#include "frame/qt_command_window.h"

class QListWidget;

namespace qx {

class QtGroupWindows;

class GroupManagerWindow : public CommandWindow {
  Q_OBJECT

 public:
  enum Command {
    kAdd = 964, kEdit, kDelete, kOpen, kSaveGrpPos, kMaster, kMinimizeAll, kRestoreAll,
    kPassword, kRelinquish, kLockup, kExit, kHelp, kKeysHelp,
  };

  explicit GroupManagerWindow(QtGroupWindows& groups);

  static const CommandTable& commandTable();
  void runCommand(int command) override;
  // Lists the groups again; the exit item says what Exit does.
  void refill();
  QListWidget* list() const { return list_; }
  QAction* exitItem() const { return menuItem(kExit); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void exit();

  QtGroupWindows& groups_;
  QListWidget* list_;
};

}  // namespace qx
