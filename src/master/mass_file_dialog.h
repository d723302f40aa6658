#pragma once
// "QX:  Mass File Management": files collected from any
// number of directories into "To be acted upon", then copied, moved,
// deleted, run, viewed, edited, printed or extracted at once with "Act".
#include <QDialog>
#include <QPointer>
#include <string>

#include "contents/contents_doors.h"
#include "master/mass_actions.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qx {

class MassFileDialog : public QDialog, private MassWindows {
  Q_OBJECT
 public:
  MassFileDialog(const ContentsDoors& doors, FileOpDialogs& dialogs, QWidget* owner,
                 const std::string& directory);

  QLineEdit* directoryField() const { return directoryField_; }
  QLineEdit* maskField() const { return maskField_; }
  QListWidget* maskList() const { return maskList_; }
  QComboBox* drives() const { return drives_; }
  QListWidget* directories() const { return directories_; }
  QListWidget* files() const { return files_; }
  QListWidget* collected() const { return collected_; }
  QLabel* countLabel() const { return countLabel_; }
  QLabel* sizeLabel() const { return sizeLabel_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* actButton() const { return act_; }
  QPushButton* allButton() const { return all_; }
  QPushButton* noneButton() const { return none_; }
  QPushButton* treeButton() const { return tree_; }
  QPushButton* exitButton() const { return exit_; }
  QCheckBox* confirmBox() const { return confirm_; }
  QCheckBox* pickCommandBox() const { return pickCommand_; }
  // The radio button of `action`.
  QAbstractButton* actionButton(MassAction action) const;

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void connectControls();
  // `handler` unless an action is under way: the walk pumps messages, and
  // the dialog must not change beneath it.
  template <typename Handler>
  void onClick(QPushButton* button, Handler handler);

  void goTo(const std::string& directory);
  void fillLists();
  void fillFiles();
  void fillMasks();
  void showCounts();
  void addSelected();
  void removeSelected();
  void act();
  bool askCommand(std::string& command);
  MassAction chosenAction() const;
  void selectAll(bool select);

  // MassWindows.
  void view(const std::string& path) override;
  void edit(const std::string& path) override;

  ContentsDoors doors_;
  FileOpDialogs& dialogs_;
  std::string directory_;
  CollectedFiles collection_;
  QListWidget* lastList_ = nullptr;
  QPointer<QWidget> lastWindow_;
  bool acting_ = false;

  QLineEdit* directoryField_;
  QLineEdit* maskField_;
  QListWidget* maskList_;
  QPushButton* addMask_;
  QPushButton* deleteMask_;
  QComboBox* drives_;
  QListWidget* directories_;
  QListWidget* files_;
  QListWidget* collected_;
  QLabel* countLabel_;
  QLabel* sizeLabel_;
  QPushButton* add_;
  QPushButton* remove_;
  QButtonGroup* actions_;
  QCheckBox* confirm_;
  QCheckBox* pickCommand_;
  QPushButton* tree_;
  QPushButton* act_;
  QPushButton* help_;
  QPushButton* all_;
  QPushButton* none_;
  QPushButton* exit_;
};

// Runs the dialog for `owner`, starting in `directory`.
void RunMassFileManagement(const ContentsDoors& doors, FileOpDialogs& dialogs, QWidget* owner,
                           const std::string& directory);

}  // namespace qx
