#pragma once
// The master window: the drive, directory and file lists of its current
// directory and the saved masks, under the Current, Target, Filename and
// Filemask fields; menu bar 700, key table 700 and pop-ups 753, 754, 755 and
// 763. The first one made is the main window, whose closing ends QX; the
// others are its clones.
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include "filemgr/operation_request.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "filemgr/transfer_file.h"
#include "frame/qt_command_window.h"
#include "frame/qt_headed_list_view.h"
#include "frame/uri_list.h"
#include "master/master_doors.h"
#include "master/master_record.h"

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QPoint;
class QPushButton;

namespace qx {

class FileListFill;
class FileListModel;
struct DirectoryListing;

class MasterWindow : public CommandWindow {
  Q_OBJECT

 public:
  // Command numbers of menu bar 700, key table 700 and the pop-ups.
  enum Command {
    // Files
    kView = 701, kArcView, kDelete, kCopy, kMove, kRename, kPrint, kAttribs, kDesktop, kEdit,
    kCommand, kUnmarkAll, kMarkAll, kExecNow, kExecWithArgs, kExecWithOptions, kCreateObjects,
    kUndoDelete,
    // Dirs
    kDirDelete = 721, kDirMove, kDirMake, kTree, kDiskInfo, kSetTargetPath, kSwapDirs,
    kCurrentToTarget, kTargetToCurrent, kRescan, kDirCopy,
    // Masks
    kAddMask = 741, kDeleteMask, kSaveMasks,
    // Config
    kAssociations = 751, kProgSetup, kRestoreDefaults, kEditArchiver, kEditMacros, kAddArchiver,
    kSavePosition, kSaveEverything,
    // Config, Toggles
    kArchivesOnly = 761, kExecutablesOnly, kHidden, kSystem,
    kLauncherMode, kViewerMode, kEditMode, kExtractFollows, kStartMinimized,
    kConfirmConvert, kConfirmView, kConfirmDelete, kDontConfirmExit,
    kRunImmediate, kRunWithArgs, kRunWithOptions,
    kDescending, kSmallFont, kUseForeground, kExtendedSelect, kSaveTrees, kUseAnyArchiver,
    kInfoInFileBoxes, kAutosave, kConvertKeepsOld, kClassicKeys, kClassicInfo, kSizeUnits,
    kKeepSpecialFiles, kDeleteForGood,
    // Misc
    kBuildArchive = 791, kGroupManager, kMassFileMgmt, kCommandPrompt, kClone, kGrep, kAbout,
    // Misc, System Commands
    kSaveApps = 801, kSwitchlist, kMinimizeAll, kRestoreAll, kPriority, kObjects,
    // End and help
    kEnd = 811, kResume, kHelp, kKeysHelp,
    // The file pop-up's exec at the default level (Ctrl+x) and the window's own keys
    kExec = 821, kEnter, kNextControl, kPreviousControl, kEscape,
    // The lists' own keys: Delete, Insert/Space, Backspace, Shift+Delete
    kListDelete, kToggleMark, kParentDirectory, kListDeleteForGood,
    kMacro = 3304,  // + 0 to 23
  };
  // The pop-ups of the directory, file, mask and drive lists.
  enum PopupList { kDirectoryPopup = 753, kFilePopup = 754, kMaskPopup = 755, kDrivePopup = 763 };

  // Menu bar 700, key table 700 and the four pop-ups.
  static const CommandTable& commandTable();
  // The keys of the "Classic Keys" toggle: F2 rescans (Rename keeps Ctrl+Shift+R);
  // the menu names Ctrl+Alt+F2 for Exec w/ Args.
  static const KeyOverrides& classicKeys();

  // The first master window made is the main window; it handles the
  // command-line `arguments`. Later ones are clones and ignore them.
  MasterWindow(const MasterDoors& doors, const std::vector<std::string>& arguments = {});
  ~MasterWindow() override;

  void runCommand(int command) override;

  const MasterRecord& record() const { return record_; }
  bool filling() const;
  QLineEdit* currentField() const { return currentField_; }
  QLineEdit* targetField() const { return targetField_; }
  QLineEdit* filenameField() const { return filenameField_; }
  QLineEdit* filemaskField() const { return filemaskField_; }
  QListWidget* maskList() const { return maskList_; }
  QListWidget* driveList() const { return driveList_; }
  QListWidget* directoryList() const { return directoryList_; }
  HeadedListView* fileList() const { return fileList_; }
  QLabel* listedLabel() const { return listedLabel_; }
  QLabel* selectedLabel() const { return selectedLabel_; }
  QMenu* popupMenu(int list) const { return menus_.popup(list); }
  // The names of the file list, in list order.
  std::vector<std::string> listedNames() const;
  // A drag from the file list's line `row`: the marked files when it was
  // marked, else its file. The drag's data, taken over by the caller.
  QMimeData* dragData(int row, bool wasMarked) const;

 public slots:
  // UM_OPENPATH: a path handed over by a later start (relative names are meant
  // against `baseDirectory`, where that start ran).
  void openPath(const QString& path, const QString& baseDirectory);
  // A later start without arguments: the window comes to the front.
  void bringToFront();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Construction.
  void buildControls();
  void buildMenus();
  void applyFonts();
  void fitFileList();
  void refreshChecks();
  void layOut();
  void restorePosition();
  void restoreSavedSize(const FramePosition& saved);
  void showLauncherMode();
  void handleArguments(const std::vector<std::string>& arguments);
  void setUpDragAndDrop();

  // Filling the lists.
  void refreshLists();
  void listed(std::optional<DirectoryListing> listing, int error);
  void fillMasks();
  void changeDirectory(const std::string& directory);

  // Notices of the controls.
  void selectionChanged();
  void showCounts();
  void fileActivated(int row);
  void filenameTyped(const QString& text);
  std::optional<std::string> typedDirectory(const QLineEdit* field, const std::string& shown);
  void currentLeft();
  void targetLeft();
  void maskLeft();
  void driveChosen(QListWidgetItem* item);
  void directoryChosen(QListWidgetItem* item);
  void maskChosen(QListWidgetItem* item);
  void showPopup(int list, const QPoint& pointer);
  void pointAt(QAbstractItemView* view, const QPoint& at);
  void activated();

  // Commands.
  using Operation =
      std::function<OperationOutcome(FileOpDoors&, WindowId, const OperationRequest&)>;
  OperationRequest operationRequest() const;
  void operate(const Operation& operation);
  void defaultAction();
  void goToTyped(const std::string& path);
  void openFile(const std::string& fullPath);
  void viewSelected();
  void editSelected();
  void printSelected();
  void createObjects();
  void desktopBackground();
  void saveApplications();
  // Stores the position while Autosave is on, as the end of the session does.
  void saveState();
  void commandDialog();
  void exec(int command);
  void unmarkAll();
  void markAll();
  void rescan();
  void enter();
  void listDelete(bool forGood);
  void toggleMark();
  void addMask();
  void deleteMask();
  void saveMasks();
  void clone();
  void runMacro(int slot);
  void toggle(int command);
  void restoreDefaults();
  void saveEverything();
  void end();
  void escape();
  bool forEachSelected(const std::function<void(const std::string& name)>& act);
  void noTarget();
  void setMask(const std::string& mask);
  void setFilename(const std::string& text);
  std::string filenameText() const;
  std::string fullPath(const std::string& name) const;
  void scrollToItemStartingWith(const std::string& prefix);

  // Whether work asked for now is refused: the system is going down (nothing
  // more is done), or a command is under way (the busy tone says so).
  bool refusesWork();

  // Drag and drop.
  bool takesDrop(const QDropEvent* event) const;
  void dropFiles(const DroppedUris& dropped, TransferMode mode);

  MasterDoors doors_;
  MasterRecord record_;
  FileListModel* model_;
  FileListFill* fill_;
  QtFileOpDialogs fileOpDialogs_;
  QLabel* currentLabel_ = nullptr;
  QLabel* targetLabel_ = nullptr;
  QLabel* filenameLabel_ = nullptr;
  QLabel* filemaskLabel_ = nullptr;
  QLineEdit* currentField_ = nullptr;
  QLineEdit* targetField_ = nullptr;
  QLineEdit* filenameField_ = nullptr;
  QLineEdit* filemaskField_ = nullptr;
  QPushButton* toTarget_ = nullptr;
  QPushButton* chooseTarget_ = nullptr;
  QPushButton* toCurrent_ = nullptr;
  QPushButton* swap_ = nullptr;
  QListWidget* maskList_ = nullptr;
  QListWidget* driveList_ = nullptr;
  QListWidget* directoryList_ = nullptr;
  HeadedListView* fileList_ = nullptr;
  QLabel* listedLabel_ = nullptr;
  QLabel* selectedLabel_ = nullptr;
  std::optional<PointerGuard> busy_;
  std::vector<int> openPopups_;
  bool dropTaken_ = false;  // the drag over the window may be dropped
};

}  // namespace qx
