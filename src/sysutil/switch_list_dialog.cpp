/*
 * Shows the desktop's window list in a dialog that either switches to the picked window or, in
 * Priority mode, asks for a new priority and applies it to the picked window's process. Both
 * commands open the window list first and stop silently when it cannot be opened, because
 * OpenWindowList has already said why. The dialog keeps its own copy of the entries, so list rows
 * map to them by index.
 */
#include "sysutil/switch_list_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/priority_commands.h"
#include "sysutil/qt_help_button.h"
#include "sysutil/set_priority_dialog.h"
#include "sysutil/window_commands.h"

namespace qx {

namespace {

void RunSwitchList(Desktop& desktop, WindowId owner, SwitchListDialog::Purpose purpose) {
  auto windows = OpenWindowList(desktop, owner);
  if (!windows) return;
  // The window list is owned by this function and outlives the modal dialog, which holds only a
  // reference to it.
  SwitchListDialog dialog(desktop, QtDesktop::widgetOf(owner), *windows, purpose);
  RunDialog(dialog);
}

}  // namespace

SwitchListDialog::SwitchListDialog(Desktop& desktop, QWidget* owner, WindowList& windows,
                                   Purpose purpose)
    : QDialog(owner),
      desktop_(desktop),
      windows_(windows),
      purpose_(purpose),
      entries_(windows.entries()),
      list_(new QListWidget(this)) {
  const bool priority = purpose == Purpose::Priority;
  setWindowTitle(priority ? QStringLiteral("QX:  Select Priority")
                          : QStringLiteral("QX:  Window List"));
  for (const SwitchEntry& entry : entries_) list_->addItem(QString::fromStdString(entry.title));
  list_->setMinimumWidth(360);
  // Switching starts on the first window, so that Enter takes it; a priority
  // is changed only for an entry the user chose.
  if (!priority && list_->count()) list_->setCurrentRow(0);
  auto* act = new QPushButton(priority ? QStringLiteral("Change") : QStringLiteral("Switch to"),
                              this);
  auto* exit = new QPushButton(QStringLiteral("Exit"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(priority ? ButtonRow({act, HelpButton(*this, desktop, msg::kSwitchListHelp),
                                          exit})
                             : ButtonRow({act, exit}));
  // Activating a row and pressing the act button both go through act, so the same checks apply to
  // both.
  connect(list_, &QListWidget::itemActivated, this, &SwitchListDialog::act);
  connect(act, &QPushButton::clicked, this, &SwitchListDialog::act);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void SwitchListDialog::act() {
  const int row = list_->currentRow();
  // The current row must also be selected, so a current row left over with nothing picked is
  // refused with a tone, as is an empty list.
  if (row < 0 || row >= int(entries_.size()) || !list_->currentItem()->isSelected()) {
    Sound(desktop_, Tone::Refused);
    return;
  }
  const SwitchEntry& entry = entries_[row];
  if (purpose_ == Purpose::Priority) {
    // The dialog stays open after a priority change, so several processes can be handled in turn;
    // a switch closes it.
    ChangePriority(desktop_, QtDesktop::idOf(this), entry.pid, AskPriority(desktop_, this));
    return;
  }
  windows_.activate(entry.window);
  windows_.sync();
  accept();
}

void SelectPriorityCommand(Desktop& desktop, WindowId owner) {
  RunSwitchList(desktop, owner, SwitchListDialog::Purpose::Priority);
}

void SwitchListCommand(Desktop& desktop, WindowId owner) {
  RunSwitchList(desktop, owner, SwitchListDialog::Purpose::Switch);
}

}  // namespace qx
