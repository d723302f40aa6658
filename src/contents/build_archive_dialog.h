#pragma once
// "QX:  Build Archive": files collected from any number of
// directories into the "To Archive" list, packed by the archiver whose
// extension the archive's name carries (or the one Select Archiver gives)
// with one command line; the archiver's progress shows in a window of its own.
#include <QDialog>
#include <optional>
#include <string>

#include "contents/build_queue.h"
#include "contents/contents_doors.h"
#include "contents/qt_archiver_chooser.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qx {

class ArchiverProgressWindow;

class BuildArchiveDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpPanel = 48;

  // Opens on `directory` with `proposedName` in the Archive field.
  BuildArchiveDialog(const ContentsDoors& doors, QWidget* owner, const std::string& directory,
                     std::optional<std::string> proposedName);

  const std::string& directory() const { return directory_; }
  // The progress window of the build started, once Build has run one.
  ArchiverProgressWindow* progress() const { return progress_; }

  QLineEdit* curDir() const { return curDir_; }
  QLineEdit* archive() const { return archive_; }
  QLineEdit* mask() const { return mask_; }
  QListWidget* masks() const { return masks_; }
  QComboBox* drives() const { return drives_; }
  QListWidget* dirs() const { return dirs_; }
  QListWidget* files() const { return files_; }
  QListWidget* toArchive() const { return toArchive_; }
  QLabel* countLabel() const { return count_; }
  QLabel* lengthLabel() const { return length_; }
  QCheckBox* moveBox() const { return move_; }
  QCheckBox* includeDirs() const { return includeDirs_; }
  QCheckBox* editCmd() const { return editCmd_; }
  QPushButton* button(const QString& text) const;

 protected:
  // Enter acts in the lists and the mask field; elsewhere it builds.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  WindowId id();
  QPushButton* addButton(const QString& text, void (BuildArchiveDialog::*slot)());
  void makeLists(bool extended);
  void fillLists();
  void fillFiles();
  void fillMasks();
  void changeDirectory(const std::string& path);
  void showQueue();

  void queueSelected();
  void removeSelected();
  void selectAll();
  void deselectAll();
  void build();
  void saveMask();
  void deleteMask();
  void tree();
  void driveChosen(int index);
  void dirActivated(QListWidgetItem* item);
  void maskActivated(QListWidgetItem* item);
  void moveClicked();

  Desktop& desktop_;
  LaunchWindows& launch_;
  FileOpDialogs& fileOps_;  // the directory tree
  QtArchiverChooser chooser_;
  std::string directory_;
  std::optional<std::string> proposedName_;
  BuildQueue queue_;
  ArchiverProgressWindow* progress_ = nullptr;

  QLineEdit* curDir_;
  QLineEdit* archive_;
  QLineEdit* mask_;
  QListWidget* masks_;
  QComboBox* drives_;
  QListWidget* dirs_;
  QListWidget* files_ = nullptr;
  QListWidget* toArchive_ = nullptr;
  QListWidget* lastList_ = nullptr;  // what "+All" and "-All" act on
  QLabel* count_;
  QLabel* length_;
  QCheckBox* move_;
  QCheckBox* includeDirs_;
  QCheckBox* editCmd_;
};

// Build Archive for the master window: 1 after a Build that started its
// archiver (the progress window is then in `*progress`), 0 otherwise.
int RunBuildArchive(const ContentsDoors& doors, WindowId owner, const std::string& directory,
                    const std::string& proposedName, ArchiverProgressWindow** progress = nullptr);

}  // namespace qx
