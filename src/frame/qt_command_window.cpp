/*
 * Builds the shared parts of a command window from its table: the constructor makes the menus and
 * a key dispatcher that both call runCommand, moves bar items into a corner bar, and hooks every
 * menu so the keyboard focus comes back after it closes. Posted commands go through the event
 * queue and wait in waiting_ while running_ is set, until postWaiting posts them again. Tab order,
 * the End menu, the stored position and the macro slot numbers each keep their own state on the
 * window.
 */
#include "frame/qt_command_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <algorithm>
#include <utility>

#include "frame/frame_state.h"

namespace qx {

namespace {

// Twelve Shift and twelve Ctrl function keys, so macro commands run from firstMacro_ to
// firstMacro_ + 23.
constexpr int kMacroKeys = 24;

// Without a Menu or BarItem row the constructor passes no bar, so menuBar() is not called and
// QMainWindow creates no bar.
bool HasMenus(const CommandTable& table) {
  return std::any_of(table.begin(), table.end(), [](const CommandRow& row) {
    return row.kind == CommandRow::Kind::Menu || row.kind == CommandRow::Kind::BarItem;
  });
}

}  // namespace

CommandWindow::CommandWindow(Desktop& desktop, const CommandTable& table, QWidget* parent,
                             Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      desktop_(desktop),
      menus_(table, HasMenus(table) ? menuBar() : nullptr, this,
             [this](int command) { runCommand(command); }),
      table_(table),
      keys_(new KeyDispatcher(table, this, [this](int command) { runCommand(command); })) {
  placeHelpInCorner(table);
  // Runs after menus_ has made its menus as children of this window, because it hooks only the
  // QMenus found at this moment.
  keepFocusAcrossMenus();
  // The first kMacroKey row gives the base that macroSlot counts from; a table without macros
  // leaves firstMacro_ empty.
  for (const CommandRow& row : table)
    if (row.flags & kMacroKey) {
      firstMacro_ = row.command;
      break;
    }
}

// "F1=Help" stands at the right end of the menu bar.
void CommandWindow::placeHelpInCorner(const CommandTable& table) {
  QMenuBar* corner = nullptr;
  for (const CommandRow& row : table) {
    if (row.kind != CommandRow::Kind::BarItem) continue;
    // The corner bar is made on the first BarItem only, as a child of the main bar; later BarItems
    // join it.
    if (!corner) corner = new QMenuBar(menuBar());
    // item() gives the menu bar item before a pop-up's, so it is the bar's action that moves into
    // the corner.
    QAction* item = menus_.item(row.command);
    menuBar()->removeAction(item);
    corner->addAction(item);
  }
  if (corner) menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
}

// A menu closed (with Escape or by a choice) gives the keyboard back to the
// control that had it, instead of leaving it with the menu bar.
void CommandWindow::keepFocusAcrossMenus() {
  for (QMenu* menu : findChildren<QMenu*>()) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
      QWidget* had = QApplication::focusWidget();
      // Only a control of this window that is not a menu bar is kept; the QPointer clears itself
      // if that control is deleted while the menu is open.
      if (had && had->window() == this && !qobject_cast<QMenuBar*>(had)) focusBeforeMenu_ = had;
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      // Queued so the focus is set after the menu has closed; while another pop-up is still
      // active, such as a parent menu when a submenu hides, nothing is done.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (focusBeforeMenu_ && !QApplication::activePopupWidget())
              focusBeforeMenu_->setFocus(Qt::PopupFocusReason);
          },
          Qt::QueuedConnection);
    });
  }
}

void CommandWindow::useKeys(const KeyOverrides& overrides) {
  // The same overrides again change nothing, so the keys are not bound anew and the menus not
  // relabelled.
  if (overrides == keysInUse_) return;
  keysInUse_ = overrides;
  keys_->bind(table_, overrides);
  menus_.showKeys(table_, overrides);
}

// ---- Posted commands.

void CommandWindow::post(int command) {
  QMetaObject::invokeMethod(
      this,
      [this, command] {
        // Checked when the queued call runs, not when posted: a command posted from inside a
        // running command's loop waits in waiting_.
        if (running_)
          waiting_.push_back(command);
        else
          runCommand(command);
      },
      Qt::QueuedConnection);
}

void CommandWindow::postWaiting() {
  // std::exchange empties waiting_ before posting, so each command is posted once and commands
  // that arrive meanwhile start a new list.
  for (int command : std::exchange(waiting_, {})) post(command);
}

// ---- Focus.

void CommandWindow::setFocusOrder(std::vector<QWidget*> order) {
  focusOrder_ = std::move(order);
  // The window filters each control's events, so eventFilter can record the one that takes the
  // focus.
  for (QWidget* control : focusOrder_) control->installEventFilter(this);
}

// A focus control outside the order counts as its last one.
void CommandWindow::moveFocus(int step) {
  if (focusOrder_.empty()) return;
  const auto n = static_cast<int>(focusOrder_.size());
  const auto at = std::find(focusOrder_.begin(), focusOrder_.end(), focusControl_);
  // With four controls and a focus control outside the order, index is 3, so a step of 1 goes to
  // control 0.
  const int index = at == focusOrder_.end() ? n - 1 : static_cast<int>(at - focusOrder_.begin());
  // Adding n keeps negative steps in range: with n = 4, index 0 and step -1, (0 - 1 + 4) % 4 = 3,
  // the last control.
  focusControl_ = focusOrder_[static_cast<std::size_t>((index + step % n + n) % n)];
  focusControl_->setFocus(Qt::TabFocusReason);
}

void CommandWindow::refocusLater() {
  QMetaObject::invokeMethod(
      this, [this] { if (focusControl_) focusControl_->setFocus(); }, Qt::QueuedConnection);
}

bool CommandWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only FocusIn on a control of the order counts; the event still goes on to the base class.
  if (event->type() == QEvent::FocusIn &&
      std::find(focusOrder_.begin(), focusOrder_.end(), watched) != focusOrder_.end())
    focusControl_ = static_cast<QWidget*>(watched);
  return QMainWindow::eventFilter(watched, event);
}

// ---- The End menu.

void CommandWindow::endWithoutMenu(int command, std::function<void()> end) {
  QMenu* menu = menus_.menuHolding(command);
  connect(menu, &QMenu::aboutToShow, this, [menu, end = std::move(end)] {
    // The setting is read at each opening, so switching it takes effect without wiring the menu
    // again.
    if (!TheFrame().settings.dontConfirmExit) return;
    // Closing is queued because the menu is still being shown inside aboutToShow; end runs at
    // once.
    QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    end();
  });
}

// ---- The stored position.

void CommandWindow::keepPosition(const char* key, bool atSessionEnd) {
  // Only the pointer is kept, so the key must outlive the window, as a string literal does.
  positionKey_ = key;
  if (atSessionEnd)
    connect(qApp, &QGuiApplication::saveStateRequest, this, [this] {
      // Autosave is read when the session ends, not when keepPosition is called.
      if (TheFrame().settings.autoSave) storePosition();
    });
}

std::optional<FramePosition> CommandWindow::storedPosition() const {
  if (!positionKey_) return std::nullopt;
  return ReadFramePosition(TheFrame().profile, positionKey_);
}

void CommandWindow::showEvent(QShowEvent* event) {
  // Only the first show that the program asks for fits the window; shows sent by the window system
  // and later shows leave it as it is.
  if (!event->spontaneous() && !shownBefore_) {
    shownBefore_ = true;
    QtDesktop::fitToScreen(this);
  }
  QMainWindow::showEvent(event);
}

void CommandWindow::storePosition(bool allowMaximized) {
  if (!positionKey_) return;
  // Nothing is written when the desktop has no position for this window.
  if (const auto pos = desktop_.framePosition(id()))
    WriteFramePosition(TheFrame().profile, positionKey_, *pos, allowMaximized);
}

// ---- Macros.

std::optional<int> CommandWindow::macroSlot(int command) const {
  // With firstMacro_ 500, command 523 is slot 23 and 524 has none; without macro rows no command
  // has a slot.
  if (!firstMacro_ || command < *firstMacro_ || command >= *firstMacro_ + kMacroKeys)
    return std::nullopt;
  return command - *firstMacro_;
}

}  // namespace qx
