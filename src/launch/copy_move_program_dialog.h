#pragma once
// "QX:  Copy/Move Program": the group an entry goes to.
#include <QDialog>

#include "launch/group_commands.h"

class QListWidget;

namespace qx {

class CopyMoveProgramDialog : public QDialog {
  Q_OBJECT

 public:
  CopyMoveProgramDialog(Desktop& desktop, QWidget* owner);

  // Okay, Enter or a double click: the group titled exactly as the selected
  // item ends the dialog; without a selection a beep.
  void accept() override;
  ProgramGroup* chosen() const { return chosen_; }
  QListWidget* list() const { return list_; }

 private:
  Desktop& desktop_;
  QListWidget* list_;
  ProgramGroup* chosen_ = nullptr;
};

}  // namespace qx
