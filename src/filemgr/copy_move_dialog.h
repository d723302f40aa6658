#pragma once
// The Copy/Move dialog: copies or moves one file under a new name or
// into another directory, or chooses a directory path for other commands.
#include <QDialog>

#include "filemgr/copy_move_request.h"
#include "platform/desktop.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qx {

class CopyMoveDialog : public QDialog {
  Q_OBJECT

 public:
  // `dialogs` shows the progress of a large copy or move and the directory tree.
  CopyMoveDialog(Desktop& desktop, FileOpDialogs& dialogs, QWidget* owner,
                 CopyMoveRequest& request);

  QLabel* sourceLabel() const { return source_; }      // null in select-path mode
  QLineEdit* targetName() const { return target_; }    // null in select-path mode
  QLineEdit* pathField() const { return path_; }
  QComboBox* drives() const { return drives_; }
  QListWidget* directories() const { return directories_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* treeButton() const { return tree_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  // Enter on the directory list enters the directory; it is not "Okay".
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillLists();
  void enterItem(QListWidgetItem* item);
  void chooseDrive(int index);
  void pickFromTree();
  void okay();

  Desktop& desktop_;
  FileOpDialogs& dialogs_;
  CopyMoveRequest& request_;
  QLabel* source_ = nullptr;
  QLineEdit* target_ = nullptr;
  QLineEdit* path_;
  QComboBox* drives_;
  QListWidget* directories_;
  QPushButton* okay_;
  QPushButton* help_;
  QPushButton* tree_;
  QPushButton* cancel_;
};

}  // namespace qx
