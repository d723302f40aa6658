#pragma once
// "QX:  Group Editor": a new group, or one to edit.
#include <QDialog>

#include "launch/group_commands.h"

class QCheckBox;
class QLineEdit;

namespace qx {

class GroupEditorDialog : public QDialog {
  Q_OBJECT

 public:
  GroupEditorDialog(GroupContext& context, QWidget* owner, ProgramGroup* editing);

  // Okay: the group is checked and stored, or the dialog stays after a message.
  void accept() override;

  QLineEdit* title() const { return title_; }
  QCheckBox* flag(std::uint8_t flag) const;  // ProgramGroup::kAutoStart and its kin

 private:
  GroupContext& context_;
  ProgramGroup* editing_;
  QLineEdit* title_;
  QCheckBox* boxes_[ProgramGroup::kFlagCount];
};

}  // namespace qx
