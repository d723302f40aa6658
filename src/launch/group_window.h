#pragma once
// A group window: the entries of one program group, sorted, started with Enter
// or a double click; menu and keys 956.
#include "frame/qt_command_window.h"
#include "launch/program_groups.h"

class QListWidget;

namespace qx {

class QtGroupWindows;

class GroupWindow : public CommandWindow {
  Q_OBJECT

 public:
  enum Command {
    kAdd = 958, kEdit, kDelete, kMove, kCopy, kRun, kSavePos, kGrpMngr, kMaster, kExit,
    kHelp, kKeysHelp,
  };

  // Shows itself; the group learns of it in its `window` until it closes.
  GroupWindow(QtGroupWindows& groups, ProgramGroup& group);

  static const CommandTable& commandTable();
  void runCommand(int command) override;
  // Lists the group's entries again, under its title.
  void refill();
  QListWidget* list() const { return list_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // The first place the window manager gives a window that had none saved.
  void moveEvent(QMoveEvent* event) override;

 private:
  std::optional<std::string> selection() const;

  QtGroupWindows& groups_;
  ProgramGroup& group_;
  QListWidget* list_;
  bool awaitingPlacement_ = false;
};

}  // namespace qx
