#pragma once
// What every command window shares: its menu bar, pop-ups and keys made from
// its command table, with "F1=Help" at the right end of the bar; commands
// posted to run after the one under way; Tab cycling through its controls;
// the End menu that "Don't Confirm Exit" skips; its stored position; and the
// function-key macros. A window adds its own commands in runCommand.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "frame/qt_command_table.h"
#include "frame/settings.h"
#include "platform/desktop.h"
#include "platform/qt_desktop.h"

namespace qx {

class CommandWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Runs a command of the table: from a menu, a key or post().
  virtual void runCommand(int command) = 0;

  QAction* menuItem(int command) const { return menus_.item(command); }
  // The control that gets the focus back when the window does.
  QWidget* focusControl() const { return focusControl_; }

 protected:
  // The table must outlive the window (a window's table is a static).
  CommandWindow(Desktop& desktop, const CommandTable& table, QWidget* parent = nullptr,
                Qt::WindowFlags flags = {});

  WindowId id() { return QtDesktop::idOf(this); }

  // Runs `command` once the event queue reaches it; while a command of the
  // window is under way (`running_`: its loop or dialog lets events through),
  // after that one, when postWaiting() is called.
  void post(int command);
  void postWaiting();

  // The window's keys: those of its table with `overrides` in their place;
  // the menus show them. Empty `overrides` give back the table's keys.
  void useKeys(const KeyOverrides& overrides);

  // Tab and Shift+Tab (moveFocus) go round `order`; a control of it that
  // takes the focus becomes the focus control.
  void setFocusOrder(std::vector<QWidget*> order);
  void moveFocus(int step);
  // Gives the focus control the focus once the event queue gets there.
  void refocusLater();

  // While "Don't Confirm Exit" is on, opening the menu that holds `command`
  // closes the menu and runs `end` at once.
  void endWithoutMenu(int command, std::function<void()> end);

  // The window's place and size kept in the profile under `key`; with
  // `atSessionEnd`, also stored when the session ends while Autosave is on.
  void keepPosition(const char* key, bool atSessionEnd);
  std::optional<FramePosition> storedPosition() const;
  void storePosition(bool allowMaximized = false);
  // A window first shown larger than its screen is made to fit it.
  void showEvent(QShowEvent* event) override;

  // The macro slot (0 to 23) of a function-key macro command.
  std::optional<int> macroSlot(int command) const;

  bool eventFilter(QObject* watched, QEvent* event) override;

  Desktop& desktop_;
  CommandMenus menus_;
  QWidget* focusControl_ = nullptr;
  bool running_ = false;  // a command is under way; its loops pump messages

 private:
  void placeHelpInCorner(const CommandTable& table);
  void keepFocusAcrossMenus();

  const CommandTable& table_;
  KeyDispatcher* keys_;
  KeyOverrides keysInUse_;
  std::vector<QWidget*> focusOrder_;
  std::vector<int> waiting_;
  const char* positionKey_ = nullptr;
  std::optional<int> firstMacro_;
  bool shownBefore_ = false;
  QPointer<QWidget> focusBeforeMenu_;  // the control that had the keyboard when a menu opened
};

}  // namespace qx
