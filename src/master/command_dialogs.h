#pragma once
// The two dialogs that give a command to run on files: "QX:  Canned
// commands", which picks one from the group "COMMANDS", and
// "QX: Command to run", where one is typed with its window kind.
#include <QDialog>
#include <string>

#include "launch/qt_launch_options.h"
#include "master/canned_commands.h"
#include "platform/desktop.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qx {

class CannedCommandsDialog : public QDialog {
  Q_OBJECT
 public:
  CannedCommandsDialog(Desktop& desktop, QWidget* owner, const ProgramGroup& group);

  CannedChoice choice() const { return choice_; }
  const std::string& command() const { return command_; }
  const LaunchFlags& flags() const { return flags_; }
  QListWidget* list() const { return list_; }
  QPushButton* runItButton() const { return runIt_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* helpButton() const { return help_; }

 protected:
  void reject() override;

 private:
  void runIt();
  void closeWith(CannedChoice choice);

  Desktop& desktop_;
  const ProgramGroup& group_;
  QListWidget* list_;
  QPushButton* runIt_;
  QPushButton* back_;
  QPushButton* help_;
  CannedChoice choice_ = CannedChoice::Cancel;
  std::string command_;
  LaunchFlags flags_;
};

// The canned commands: RunIt with `command` and `flags` taken from the entry,
// Back (also when there is no "COMMANDS" group) or Cancel, both with
// `command` emptied.
CannedChoice ChooseCannedCommand(Desktop& desktop, QWidget* owner, std::string& command,
                                 LaunchFlags& flags);

class CommandToRunDialog : public QDialog {
  Q_OBJECT
 public:
  CommandToRunDialog(Desktop& desktop, QWidget* owner, const std::string& command,
                     const LaunchFlags& flags);

  std::string command() const;
  LaunchFlags flags() const { return options_.chosen(); }
  QLineEdit* entry() const { return entry_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  const LaunchOptionButtons& options() const { return options_; }

 private:
  Desktop& desktop_;
  QLineEdit* entry_;
  LaunchOptionButtons options_;
  QPushButton* okay_;
  QPushButton* help_;
};

// "QX: Command to run": true on Okay with the text and the window kind.
bool AskCommandToRun(Desktop& desktop, QWidget* owner, std::string& command, LaunchFlags& flags);

}  // namespace qx
