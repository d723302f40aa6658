#pragma once
// The dialogs over the window list: "QX:  Select Priority",
// which changes the priority of the chosen window's process, and
// "QX:  Window List", which brings the chosen window to the front.
#include <QDialog>
#include <vector>

#include "platform/desktop.h"
#include "platform/window_list.h"

class QListWidget;

namespace qx {

class SwitchListDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Priority, Switch };

  SwitchListDialog(Desktop& desktop, QWidget* owner, WindowList& windows, Purpose purpose);

  QListWidget* list() const { return list_; }

 private:
  void act();

  Desktop& desktop_;
  WindowList& windows_;
  Purpose purpose_;
  std::vector<SwitchEntry> entries_;
  QListWidget* list_;
};

// The Select Priority dialog; nothing when the window list cannot be read.
void SelectPriorityCommand(Desktop& desktop, WindowId owner);

// The window list, its chosen window made active.
void SwitchListCommand(Desktop& desktop, WindowId owner);

}  // namespace qx
