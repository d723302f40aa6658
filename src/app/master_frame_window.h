#pragma once
// The frame of the master window: title "QX:  Select (Master)", its menu bar
// and key table. Paths handed over by later starts arrive at openPath.
#include <QMainWindow>
#include <QStringList>

#include "contents/contents_doors.h"
#include "frame/qt_command_table.h"
#include "platform/desktop.h"

class QListWidget;

namespace qx {

class MasterFrameWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Command numbers of menu bar 700 and key table 700.
  enum Command {
    // Files
    kView = 701, kArcView, kDelete, kCopy, kMove, kRename, kPrint, kAttribs, kDesktop, kEdit,
    kCommand, kUnmarkAll, kMarkAll, kExecNow, kExecWithArgs, kExecWithOptions, kCreateObjects,
    // Dirs
    kDirDelete = 721, kDirMove, kDirMake, kTree, kDiskInfo, kSetTargetPath, kSwapDirs,
    kCurrentToTarget, kTargetToCurrent, kRescan,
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
    kInfoInFileBoxes, kAutosave,
    // Misc
    kBuildArchive = 791, kGroupManager, kMassFileMgmt, kCommandPrompt, kClone, kGrep, kAbout,
    // Misc, System Commands
    kSaveApps = 801, kSwitchlist, kMinimizeAll, kRestoreAll, kPriority, kObjects,
    // End and help
    kEnd = 811, kResume, kHelp, kKeysHelp,
    // The file pop-up's exec at the default level (Ctrl+x)
    kExec = 821,
    kMacro = 3304,  // + 0 to 23
  };

  // Menu bar 700 and key table 700.
  static const CommandTable& commandTable();

  MasterFrameWindow(const ContentsDoors& doors, const std::vector<std::string>& arguments);

  // The paths this window was asked to open, in order of arrival.
  const QStringList& openedPaths() const { return openedPaths_; }

  void runCommand(int command);

 public slots:
  // UM_OPENPATH: a path handed over by a later start (relative names are meant
  // against `baseDirectory`, where that start ran).
  void openPath(const QString& path, const QString& baseDirectory);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void runMacro(int slot);

  ContentsDoors doors_;
  Desktop& desktop_;
  QListWidget* opened_;
  QStringList openedPaths_;
  CommandMenus menus_;
};

}  // namespace qx
