#pragma once
// "QX:  Add Program": a new entry of a group, or one to edit.
#include <QDialog>

#include "launch/group_commands.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qx {

class AddProgramDialog : public QDialog {
  Q_OBJECT

 public:
  AddProgramDialog(GroupContext& context, QWidget* owner, ProgramGroup& group,
                   GroupProgram* editing);

  // Okay: the entry is checked and stored, or the dialog stays after a message.
  void accept() override;

  QLineEdit* title() const { return title_; }
  QLineEdit* command() const { return command_; }
  QLineEdit* path() const { return path_; }
  QRadioButton* window(int flag) const;  // kFullScreen, kMaximized, kMinimized or 0 (Default)
  QCheckBox* option(int flag) const;     // kKeep, kAutoStart or kPrompt

 private:
  GroupProgram typed() const;

  GroupContext& context_;
  ProgramGroup& group_;
  GroupProgram* editing_;
  QLineEdit* title_;
  QLineEdit* command_;
  QLineEdit* path_;
  QButtonGroup* windows_;
  QCheckBox* keep_;
  QCheckBox* autoStart_;
  QCheckBox* prompt_;
};

}  // namespace qx
