// The master window's commands: the Files menu's own commands, the Exec
// family, the Masks menu, marking, rescanning, Enter, the hand-over of paths
// and the command-line arguments.
#include "master/master_window.h"

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "archiver/archiver_dialogs.h"
#include "archiver/archivers.h"
#include "config/assign_macros_dialog.h"
#include "contents/archiver_progress_window.h"
#include "contents/build_archive_dialog.h"
#include "contents/contents_window.h"
#include "filemgr/directory_commands.h"
#include "filemgr/disk_info.h"
#include "filemgr/file_commands.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/file_info.h"
#include "filemgr/go_to_path.h"
#include "filemgr/mask_slots.h"
#include "filemgr/trash_undo.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/string_entry_dialog.h"
#include "frame/text_helpers.h"
#include "launch/associate_dialog.h"
#include "launch/execute.h"
#include "launch/program_check.h"
#include "launch/run_file.h"
#include "launch/secure_mode_state.h"
#include "launch/viewers.h"
#include "master/about_dialog.h"
#include "master/command_dialogs.h"
#include "master/config_toggles.h"
#include "master/default_action.h"
#include "master/end_command.h"
#include "master/mass_file_dialog.h"
#include "master/qt_file_list_model.h"
#include "master/typed_path.h"
#include "sysutil/background_dialog.h"
#include "sysutil/objects_dialog.h"
#include "sysutil/switch_list_dialog.h"
#include "sysutil/window_commands.h"
#include "sysutil/workplace_objects.h"

namespace qx {

namespace {

// Panel number passed to desktop_.showHelp for kHelp; kKeysHelp uses the next constant instead.
constexpr int kHelpPanelMaster = 40;
constexpr int kHelpPanelKeys = 9;
// Upper bound on the characters of the Filename field handed to a macro as its first argument (see
// runMacro).
constexpr int kMacroTextLimit = 1024;
// Delay before handleArguments raises the last archive window it opened.
constexpr int kReorderDelayMs = 125;

// The directory commands that need no owner, in the shape of the others.
template <OperationOutcome (*command)(FileOpDoors&, const OperationRequest&)>
OperationOutcome Unowned(FileOpDoors& doors, WindowId, const OperationRequest& request) {
  // Drops the owner id, so SwapTargetCurrent, CurrentToTarget and TargetToCurrent fit the
  // Operation signature that operate() expects.
  return command(doors, request);
}

// runCommand sends the whole range 761 to 790 to toggle(), which subtracts kArchivesOnly to get a
// Toggle index. For example, kHidden is 763, which maps to index 2. The assertion holds only when
// kToggleCount is 30, which ties the enumeration to the Toggle order.
static_assert(MasterWindow::kDeleteForGood - MasterWindow::kArchivesOnly + 1 == kToggleCount,
              "the Toggles submenu's commands run in the order of Toggle");

// kExec and kCommandPrompt fall to the default branch and run at the level the settings give; the
// three Exec menu commands force their own level.
ExecLevel LevelOf(int command) {
  switch (command) {
    case MasterWindow::kExecNow: return ExecLevel::Now;
    case MasterWindow::kExecWithArgs: return ExecLevel::WithArgs;
    case MasterWindow::kExecWithOptions: return ExecLevel::WithOptions;
    default: return ExecLevelOf(TheFrame().settings);
  }
}

}  // namespace

// A shutdown refuses without a sound. Otherwise a command already under way refuses with the busy
// tone, for example one arriving while forEachSelected lets messages run.
bool MasterWindow::refusesWork() {
  if (TheSecureMode().shuttingDown) return true;
  if (running_) Sound(desktop_, Tone::Busy);
  return running_;
}

void MasterWindow::runCommand(int command) {
  if (refusesWork()) return;
  // running_ stays true until the dispatch below returns, so any command that reaches this window
  // in the meantime is refused by refusesWork.
  running_ = true;
  // For the user: programs started without a directory of their own, and
  // names typed relative, find themselves in this window's directory.
  chdir(record_.currentDirectory.c_str());
  // Macro numbers are tested before the toggle range and the switch.
  if (const std::optional<int> slot = macroSlot(command)) {
    runMacro(*slot);
  } else if (command >= kArchivesOnly && command < kArchivesOnly + kToggleCount) {
    toggle(command);
  } else {
    switch (command) {
      case kView: viewSelected(); break;
      case kDelete: operate(DeleteMarked); break;
      case kUndoDelete: operate(UndoLastDelete); break;
      case kCopy: operate(CopyMarked); break;
      case kMove: operate(MoveMarked); break;
      case kRename: operate(RenameFile); break;
      case kDirDelete: operate(DeleteDirectory); break;
      case kDirMove: operate(MoveDirectory); break;
      case kDirCopy: operate(CopyDirectory); break;
      case kDirMake: operate(MakeDirectory); break;
      case kTree: operate(TreeCommand); break;
      case kSetTargetPath: operate(SetTargetPath); break;
      // These three take no owner window, so Unowned adapts them.
      case kSwapDirs: operate(Unowned<SwapTargetCurrent>); break;
      case kCurrentToTarget: operate(Unowned<CurrentToTarget>); break;
      case kTargetToCurrent: operate(Unowned<TargetToCurrent>); break;
      // Disk info works on a snapshot of the controls and returns no outcome, so it bypasses
      // operate().
      case kDiskInfo: ShowDiskInfo(desktop_, id(), operationRequest()); break;
      // Arc View is the Filename field's default action.
      case kArcView: defaultAction(); break;
      case kPrint: printSelected(); break;
      case kAttribs: operate(FileAttributes); break;
      case kDesktop: desktopBackground(); break;
      case kEdit: editSelected(); break;
      case kCommand: commandDialog(); break;
      case kUnmarkAll: unmarkAll(); break;
      case kMarkAll: markAll(); break;
      // All five share exec(); LevelOf and the kCommandPrompt test in exec() tell them apart.
      case kExec: case kExecNow: case kExecWithArgs: case kExecWithOptions: case kCommandPrompt:
        exec(command);
        break;
      case kCreateObjects: createObjects(); break;
      case kRescan: rescan(); break;
      case kAddMask: addMask(); break;
      case kDeleteMask: deleteMask(); break;
      case kSaveMasks: saveMasks(); break;
      case kAssociations: OpenAssociateDialog(desktop_, id()); break;
      case kProgSetup: doors_.features.programSetup(id()); break;
      case kEditMacros: AssignMacros(desktop_, id(), TheFrame().settings.macros); break;
      case kEditArchiver: EditChosenArchiver(desktop_, id()); break;
      case kAddArchiver: AddArchiver(desktop_, id()); break;
      case kRestoreDefaults: restoreDefaults(); break;
      case kSaveEverything: saveEverything(); break;
      case kSavePosition: storePosition(true); break;
      case kBuildArchive: {
        // The new archive shows in the file list once its archiver has finished.
        ArchiverProgressWindow* progress = nullptr;
        // RunBuildArchive sets progress only when an archiver window was started. The rescan is
        // then posted for when that window finishes, while the masks are refilled at once.
        RunBuildArchive(doors_, id(), record_.currentDirectory, filenameText(), &progress);
        if (progress)
          connect(progress, &ArchiverProgressWindow::finished, this, [this] { post(kRescan); });
        fillMasks();
        break;
      }
      case kMassFileMgmt:
        RunMassFileManagement(doors_, fileOpDialogs_, this, record_.currentDirectory);
        // The working directory is set back to the window's directory after the dialog, and the
        // rescan is posted rather than run inside this command.
        chdir(record_.currentDirectory.c_str());
        post(kRescan);
        break;
      case kGroupManager: doors_.features.groupManager(id()); break;
      case kSaveApps: saveApplications(); break;
      case kSwitchlist: SwitchListCommand(desktop_, id()); break;
      case kMinimizeAll: MinimizeOrRestoreOthers(desktop_, id(), WindowAction::Minimize); break;
      case kRestoreAll: MinimizeOrRestoreOthers(desktop_, id(), WindowAction::Restore); break;
      case kPriority: SelectPriorityCommand(desktop_, id()); break;
      case kObjects:
        OpenObjectsDialog(desktop_, id(), TheFrame().objectClasses,
                          TheFrame().settings.descendingSort);
        break;
      case kGrep: doors_.features.grep(id()); break;
      case kClone: clone(); break;
      case kAbout: ShowAbout(this); break;
      case kEnd: end(); break;
      case kEscape: escape(); break;
      // Resume is a no-op here.
      case kResume: break;
      case kHelp: desktop_.showHelp(kHelpPanelMaster); break;
      case kKeysHelp: desktop_.showHelp(kHelpPanelKeys); break;
      case kEnter: enter(); break;
      case kListDelete: listDelete(false); break;
      case kListDeleteForGood: listDelete(true); break;
      case kToggleMark: toggleMark(); break;
      case kParentDirectory:
        // parent_path of "/home/a" gives "/home"; for "/" it gives "/" again, so the window stays
        // at the root.
        changeDirectory(std::filesystem::path(record_.currentDirectory).parent_path().string());
        break;
      case kNextControl: moveFocus(1); break;
      case kPreviousControl: moveFocus(-1); break;
      // Numbers with no case above get the not-available notice, named from the command table.
      default:
        ShowNotAvailable(desktop_, id(), CommandName(commandTable(), command).toStdString());
        break;
    }
  }
  running_ = false;
  refreshChecks();
  postWaiting();
}

// ---- The Filename field and the file list.

std::string MasterWindow::filenameText() const {
  std::string text = filenameField_->text().toStdString();
  // Blanks are trimmed from both ends, so "  a.txt " yields "a.txt"; an all-blank field yields the
  // empty string that callers test for.
  return TrimLeft(kBlanks, TrimRight(kBlanks, text));
}

void MasterWindow::setFilename(const std::string& text) {
  filenameField_->setText(QString::fromStdString(text));
}

void MasterWindow::setMask(const std::string& mask) {
  // The mask is written both to this window's record and to the shared settings, and it is no
  // longer marked as edited.
  record_.fileMask = TheFrame().settings.fileMask = mask;
  filemaskField_->setText(QString::fromStdString(mask));
  record_.maskEdited = false;
}

std::string MasterWindow::fullPath(const std::string& name) const {
  // std::filesystem's operator/ lets an absolute name replace the directory: "/tmp" / "a" gives
  // "/tmp/a", but "/tmp" / "/etc/x" gives "/etc/x".
  return (std::filesystem::path(record_.currentDirectory) / name).string();
}

void MasterWindow::noTarget() { ShowNoTarget(desktop_, id()); }

// Runs `act` on each selected file in list order, letting waiting window
// messages run before each; a quit request among them ends the loop. False
// when nothing was selected (after the no-target message) or the loop ended.
bool MasterWindow::forEachSelected(const std::function<void(const std::string& name)>& act) {
  if (record_.selection.empty()) {
    noTarget();
    return false;
  }
  // The names are taken before any message runs, so a refill of the model during the loop cannot
  // change which files are acted on.
  std::vector<std::string> names;
  for (int row : record_.selection)
    names.emplace_back(model_->lines().name(static_cast<std::size_t>(row)));
  for (const std::string& name : names) {
    // A true result means a quit request was met while messages ran; it is passed on by
    // requestQuit, and the remaining files are skipped.
    if (desktop_.pumpMessages()) {
      desktop_.requestQuit();
      return false;
    }
    act(name);
  }
  return true;
}

// ---- File and directory operations.

OperationRequest MasterWindow::operationRequest() const {
  OperationRequest request;
  request.currentDirectory = record_.currentDirectory;
  // The Current field's raw text goes along beside the record's directory, so an operation can see
  // what was typed there.
  request.currentField = currentField_->text().toStdString();
  request.targetDirectory = record_.targetDirectory;
  for (int row : record_.selection)
    request.marked.emplace_back(model_->lines().name(static_cast<std::size_t>(row)));
  // Unlike filenameText(), this is the field's untrimmed text.
  request.filename = filenameField_->text().toStdString();
  // Only the first selected item of the directory and drive lists counts; with none, these stay
  // empty.
  if (const auto items = directoryList_->selectedItems(); !items.isEmpty())
    request.highlighted = items.first()->text().toStdString();
  if (const auto items = driveList_->selectedItems(); !items.isEmpty())
    request.drive = items.first()->text().toStdString();
  for (int i = 0; i < driveList_->count(); ++i)
    request.drives.push_back(driveList_->item(i)->text().toStdString());
  return request;
}

void MasterWindow::operate(const Operation& operation) {
  // Operations get the shared settings and a pointer to the shared profile, not copies held by
  // this window.
  FileOpDoors doors{desktop_, fileOpDialogs_, doors_.features, TheFrame().settings,
                    &TheFrame().profile};
  const OperationOutcome outcome = operation(doors, id(), operationRequest());
  if (outcome.targetDirectory) {
    record_.targetDirectory = *outcome.targetDirectory;
    targetField_->setText(QString::fromStdString(record_.targetDirectory));
  }
  bool refill = outcome.rescanFiles || outcome.rescanDirectories;
  // A new current directory is taken only if chdir succeeds; otherwise the record keeps the old
  // one and no refill comes from it.
  if (outcome.currentDirectory && chdir(outcome.currentDirectory->c_str()) == 0) {
    record_.currentDirectory = *outcome.currentDirectory;
    refill = true;
  }
  if (outcome.unmarkAll) unmarkAll();
  if (refill) {
    refreshLists();
  } else if (!outcome.unlisted.empty()) {
    unmarkAll();
    model_->setLines(model_->lines().without(outcome.unlisted));
    record_.listedCount = static_cast<unsigned>(model_->lines().size());
    showCounts();
  }
  if (outcome.restoreFocus && focusControl_) focusControl_->setFocus();
}

// ---- Files menu.

// The default action on the Filename field: a mask becomes the window's
// mask, a directory is entered, a file is started or opened.
void MasterWindow::defaultAction() {
  const std::string text = filenameText();
  if (text.empty()) return;
  // With exactly one file marked, unmarkAll empties the Filename field, so the text is put back
  // afterwards and the anchor set to 0.
  if (record_.selectedCount() == 1) {
    unmarkAll();
    record_.anchor = 0;
    setFilename(text);
  }
  const MaskedPath split = SplitMaskFromPath(text);
  if (split.mask) {
    setMask(*split.mask);
    // A bare mask such as "*.txt" only changes the mask: the field is cleared and a rescan posted.
    if (split.path.empty()) {
      setFilename({});
      post(kRescan);
      return;
    }
  }
  const GoToPathOutcome outcome = GoToPath(record_.currentDirectory, split.path);
  switch (outcome.result) {
    // An unreachable path sounds the error alarm and refreshes the lists, leaving the typed text
    // in place.
    case kPathUnreachable:
      desktop_.errorAlarm();
      refreshLists();
      return;
    case kPathIsDirectory:
      changeDirectory(outcome.directory);
      return;
    default: break;
  }
  // Anything that is neither a reachable directory nor a regular file gets the refused tone and an
  // empty field.
  if (!IsRegularFile(outcome.file)) {
    Sound(desktop_, Tone::Refused);
    setFilename({});
    return;
  }
  // The resolved name goes into the field before openFile, because a posted kExec reads the file
  // to run from the field.
  setFilename(outcome.file);
  openFile(outcome.file);
}

void MasterWindow::openFile(const std::string& file) {
  // The last argument tells whether any archiver types are known.
  switch (ChooseFileAction(desktop_, id(), file, TheFrame().settings, !TheArchivers().arcTypes.empty())) {
    case FileAction::Exec: post(kExec); return;
    case FileAction::Done: return;
    case FileAction::Open: break;
  }
  OpenRequest request;
  request.path = file;
  request.owner = id();
  request.independent = !TheFrame().StartedWithFile;
  OpenArchive(doors_, request, false);
}

void MasterWindow::viewSelected() {
  QPointer<QWidget> owner;
  // Each viewer opened is owned by the one opened before it, the first by this window. If that
  // owner has closed, the QPointer is null and ownership falls back to this window.
  if (!forEachSelected([&](const std::string& name) {
        OpenRequest request;
        request.path = fullPath(name);
        request.owner = owner ? QtDesktop::idOf(owner) : id();
        if (QWidget* opened = OpenArchive(doors_, request, true)) owner = opened;
      }))
    return;
  // The marks are cleared only when the loop ran to its end.
  post(kUnmarkAll);
}

void MasterWindow::editSelected() {
  if (!forEachSelected([&](const std::string& name) {
        EditFile(desktop_, doors_.launch, TheFrame().settings, id(), fullPath(name));
      }))
    return;
  post(kUnmarkAll);
}

void MasterWindow::printSelected() {
  if (record_.selection.empty()) return noTarget();
  if (!doors_.features.printing())
    return ShowNotAvailable(desktop_, id(), CommandName(commandTable(), kPrint).toStdString());
  // A printer that is not ready ends the command and keeps the selection; a
  // print thread that would not start has beeped, and the next file is tried.
  bool ready = true;
  if (!forEachSelected([&](const std::string& name) {
        // After one PrinterNotReady result the remaining names are skipped; the loop still runs,
        // but !ready then returns before the marks are cleared.
        if (ready)
          ready = doors_.features.printFile(id(), fullPath(name)) != PrintStart::PrinterNotReady;
      }) ||
      !ready)
    return;
  post(kUnmarkAll);
}

// Desktop objects for the selected files; more than one go into a new folder.
void MasterWindow::createObjects() {
  if (record_.selection.empty()) return noTarget();
  std::string folder;
  std::string why;
  // For two or more files a folder name is asked for; a cancel or an empty name stops here, before
  // any object is made.
  if (record_.selectedCount() > 1) {
    if (!AskString(desktop_, this, "Name for new folder to contain objects:", folder) ||
        folder.empty())
      return;
    if (!CreateFolderObject(folder, why)) {
      Tell(desktop_, id(), msg::kFolderNotCreated, folder, why);
      return;
    }
  }
  // A single file gets an empty location; otherwise the new folder's object id is used.
  const std::string location = folder.empty() ? std::string() : ObjectId(folder);
  const std::string& directory = record_.currentDirectory;
  if (!forEachSelected([&](const std::string& name) {
        const auto created = StartsAsProgram(fullPath(name))
                                 ? CreateProgramObject(name, location, directory, why)
                                 : CreateFileObject(name, location, directory, why);
        // A failure is reported for that file and the loop goes on to the next.
        if (!created)
          Tell(desktop_, id(), msg::kNamedObjectNotCreated, name, why);
      }))
    return;
  post(kUnmarkAll);
}

void MasterWindow::desktopBackground() {
  // Changing the background is only offered when running as the shell; otherwise a message says it
  // must be the workplace.
  if (TheFrame().RunningAsShell)
    DesktopBackgroundCommand(desktop_, id(), filenameText());
  else
    Tell(desktop_, id(), msg::kMustBeWorkplace);
}

// The save-yourself request to the other programs' windows; QX's own main
// window saves its position as it does when the session asks.
void MasterWindow::saveApplications() {
  SaveOtherApplications(desktop_, id());
  // Of all top-level windows, those that are master windows with mainWindow set run saveState;
  // clones are passed over.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* master = qobject_cast<MasterWindow*>(window); master && master->record_.mainWindow)
      master->saveState();
}

// A command chosen from the canned commands, or typed, runs in the
// background on the Filename field's file.
void MasterWindow::commandDialog() {
  std::string command;
  LaunchFlags& flags = TheCommandFlags();
  if (ChooseCannedCommand(desktop_, this, command, flags) == CannedChoice::Cancel) return;
  // An empty pick from the canned list falls through to the typed-command prompt; a cancel or an
  // empty entry there ends the command.
  if (command.empty() && (!AskCommandToRun(desktop_, this, command, flags) || command.empty()))
    return;
  ShellCommand line = ShellCommand::FromUser(command);
  // A non-empty Filename field is added as one more word of the command line.
  if (const std::string file = filenameText(); !file.empty()) line.addWord(file);
  LaunchFlags launch = flags;
  // Keep is forced off for this run only, on a copy, so the shared command flags are unchanged.
  launch.keep = false;
  ExecuteCommand(desktop_, ExecFlagsFrom(launch) | ExecFlags::kBackground, id(), line,
                 record_.currentDirectory);
}

void MasterWindow::exec(int command) {
  std::string text = filenameText();
  if (command == kCommandPrompt) {
    // Command Prompt runs the program named by COMSPEC; when that variable is unset the text is
    // empty.
    const char* processor = std::getenv("COMSPEC");
    text = processor ? processor : "";
  }
  const RunFileRequest request{text, LevelOf(command), record_.currentDirectory};
  // When RunFile answers that the file should be viewed instead, View is posted as a later
  // command.
  if (RunFile(desktop_, doors_.launch, TheFrame().settings, id(), request) ==
      RunFileResult::ViewInstead)
    post(kView);
}

void MasterWindow::unmarkAll() {
  setFilename({});
  // The view's selection is cleared with record_.marking set, and the record's own selection and
  // anchor are then reset by hand.
  record_.marking = true;
  fileList_->selectionModel()->clearSelection();
  record_.marking = false;
  record_.selection.clear();
  record_.anchor = -1;
  showCounts();
  directoryList_->clearSelection();
  driveList_->clearSelection();
}

void MasterWindow::markAll() {
  record_.marking = true;
  record_.selection.clear();
  record_.anchor = -1;
  const int rows = model_->rowCount();
  // With an empty list nothing is selected in the view, and the record's selection stays empty.
  if (rows > 0)
    fileList_->selectionModel()->select(
        QItemSelection(model_->index(0), model_->index(rows - 1)), QItemSelectionModel::Select);
  for (const QModelIndex& index : fileList_->selectionModel()->selectedRows())
    record_.selection.push_back(index.row());
  // The rows are read back from the view and sorted, so record_.selection is in list order, as
  // forEachSelected and operationRequest expect.
  std::sort(record_.selection.begin(), record_.selection.end());
  setFilename({});
  showCounts();
  record_.marking = false;
}

void MasterWindow::rescan() {
  setFilename({});
  fillMasks();
  refreshLists();
}

// Enter acts on the control that had the focus last.
void MasterWindow::enter() {
  // The Filename field and the file list share the default action; the three list widgets act on
  // their current item.
  if (focusControl_ == filenameField_ || focusControl_ == fileList_) return defaultAction();
  if (auto* list = qobject_cast<QListWidget*>(focusControl_)) {
    QListWidgetItem* item = list->currentItem();
    if (list == maskList_) maskChosen(item);
    if (list == driveList_) driveChosen(item);
    if (list == directoryList_) directoryChosen(item);
    return;
  }
  // Any other control, such as a button or the Current field, just passes the focus on.
  moveFocus(1);
}

// Delete in the directory list deletes its highlighted directory; elsewhere the
// marked files. Shift+Delete deletes them for good instead of to the trash.
void MasterWindow::listDelete(bool forGood) {
  // Outside the directory and file lists the Operation stays empty, and the key does nothing.
  const Operation command = focusControl_ == directoryList_ ? Operation(DeleteDirectory)
                            : focusControl_ == fileList_    ? Operation(DeleteMarked)
                                                            : Operation();
  if (!command) return;
  // The operation is wrapped so that the request carries whether Shift was held; the wrapper is
  // called within operate, while command is still alive.
  operate([&](FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
    OperationRequest withKey = request;
    withKey.deleteForGood = forGood;
    return command(doors, owner, withKey);
  });
}

// Insert and Space mark or unmark the file under the cursor and step to the next.
void MasterWindow::toggleMark() {
  if (focusControl_ != fileList_) return;
  const QModelIndex at = fileList_->currentIndex();
  if (!at.isValid()) return;
  // Toggling changes only the mark. The cursor then moves with NoUpdate, so the next file's mark
  // is untouched; on the last row the cursor stays put.
  fileList_->selectionModel()->select(at, QItemSelectionModel::Toggle);
  const QModelIndex next = at.sibling(at.row() + 1, 0);
  if (next.isValid())
    fileList_->selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
}

// ---- Masks menu.

void MasterWindow::addMask() {
  std::string mask = filemaskField_->text().toStdString();
  // Under Autosave the masks are saved whether or not AddMask added anything.
  if (AddMask(desktop_, id(), TheFrame().settings, mask)) fillMasks();
  if (TheFrame().settings.autoSave) saveMasks();
}

void MasterWindow::deleteMask() {
  const QList<QListWidgetItem*> selected = maskList_->selectedItems();
  // With no mask selected, an empty mask is passed on and DeleteMask decides what that means.
  const std::string mask = selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
  if (!DeleteMask(desktop_, id(), TheFrame().settings, mask)) return;
  fillMasks();
  if (TheFrame().settings.autoSave) saveMasks();
}

void MasterWindow::saveMasks() {
  // The busy pointer lasts for the save and is restored when busy goes out of scope.
  const PointerGuard busy(desktop_, Pointer::Busy);
  SaveMasks(TheFrame().settings, TheFrame().profile);
}

// ---- Misc.

void MasterWindow::clone() {
  // A window made later is a clone. It is shown, activated, and deleted when it closes.
  auto* clone = new MasterWindow(doors_);
  clone->setAttribute(Qt::WA_DeleteOnClose);
  clone->show();
  clone->activateWindow();
}

void MasterWindow::runMacro(int slot) {
  MacroArguments arguments;
  // Only argument 0 is set, from the raw field capped at kMacroTextLimit characters; for example,
  // 1500 characters become 1024.
  arguments[0] = filenameField_->text().left(kMacroTextLimit).toStdString();
  doors_.features.runMacro(id(), slot, arguments);
}

// ---- Config and End.

void MasterWindow::toggle(int command) {
  ConfigContext context{desktop_,           id(), TheFrame().settings, TheFrame().profile,
                        !TheArchivers().arcTypes.empty(), CurrentLaunchFlags()};
  // A command maps to its Toggle by offset: kConfirmDelete (772) gives index 11.
  const ToggleOutcome outcome = FlipToggle(context, static_cast<Toggle>(command - kArchivesOnly));
  if (outcome.launcherChanged) showLauncherMode();
  if (outcome.applyFonts) applyFonts();
  // A rescan already refreshes the lists, so a refresh is needed only when no rescan was asked
  // for.
  if (outcome.rescan)
    rescan();
  else if (outcome.refreshLists || outcome.applyFonts)
    refreshLists();
}

// Every setting as the profile holds it, and the saved size.
void MasterWindow::restoreDefaults() {
  RestoreDefaults(TheFrame().settings, TheFrame().profile, desktop_);
  // The saved size is applied only if a main position was read and it was not minimized.
  if (const auto saved = ReadFramePosition(TheFrame().profile, kMainPosKey);
      saved && !saved->minimized)
    restoreSavedSize(*saved);
  // The window's mask follows the restored settings without going through setMask.
  record_.fileMask = TheFrame().settings.fileMask;
  filemaskField_->setText(QString::fromStdString(record_.fileMask));
  showLauncherMode();
  applyFonts();
  rescan();
}

void MasterWindow::saveEverything() {
  SaveEverything(TheFrame().settings, TheFrame().profile, desktop_, id());
}

void MasterWindow::end() {
  switch (EndWindow(desktop_, id(), TheFrame().profile, record_.mainWindow,
                    TheFrame().RunningAsShell)) {
    case EndResult::Close:
      // The close is queued, so it happens after runCommand has finished and reset running_.
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
      break;
    case EndResult::ShuttingDown:
      // On shutdown the window is hidden and the cursor blanked instead of closing.
      QApplication::setOverrideCursor(Qt::BlankCursor);
      hide();
      break;
    case EndResult::Stay:
      // Staying re-asserts the window's directory as the working directory.
      chdir(record_.currentDirectory.c_str());
      break;
  }
}

void MasterWindow::escape() {
  const Settings& settings = TheFrame().settings;
  // Whether Escape ends the window depends on the settings, on whether this is the main window and
  // on shell mode; whether it asks first is a separate test.
  if (!EscapeEnds(settings, record_.mainWindow, TheFrame().RunningAsShell)) return;
  if (EscapeAsks(settings, record_.mainWindow) &&
      Tell(desktop_, id(), msg::kConfirmEndQx) != Answer::Yes)
    return;
  end();
}

// ---- Paths from outside.

void MasterWindow::openPath(const QString& path, const QString& baseDirectory) {
  // An empty base directory means this window's directory. "~" is expanded before the name is made
  // absolute against the base.
  const std::string base = baseDirectory.isEmpty() ? record_.currentDirectory
                                                   : baseDirectory.toStdString();
  const std::string full = AbsoluteName(ExpandHome(path.toStdString()), base);
  const GoToPathOutcome outcome = GoToPath(record_.currentDirectory, full);
  if (outcome.result == kPathIsDirectory) return changeDirectory(outcome.directory);
  if (outcome.result == kPathIsFile && IsRegularFile(outcome.file)) {
    OpenRequest request;
    request.path = outcome.file;
    request.owner = id();
    // A regular file opens as in View (true), owned by this window; anything else is reported as
    // not existing.
    OpenArchive(doors_, request, true);
    return;
  }
  Tell(desktop_, id(), msg::kDoesNotExist, full);
}

void MasterWindow::bringToFront() {
  // A minimized window is restored to normal before it is raised and activated.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Each argument may carry a mask and names a directory to show or a file to
// open; the archives opened come to the front, the last one active.
void MasterWindow::handleArguments(const std::vector<std::string>& arguments) {
  QPointer<QWidget> previous;
  for (const std::string& argument : arguments) {
    const MaskedPath split = SplitMaskFromPath(argument);
    if (split.mask) setMask(*split.mask);
    if (split.path.empty()) continue;
    const GoToPathOutcome outcome = GoToPath(record_.currentDirectory, split.path);
    // The directory of a file becomes current too, as a directory named does.
    if (outcome.result != kPathUnreachable) record_.currentDirectory = outcome.directory;
    if (outcome.result == kPathIsDirectory) continue;
    if (outcome.result != kPathIsFile || !IsRegularFile(outcome.file)) {
      Tell(desktop_, id(), msg::kDoesNotExist, split.path);
      continue;
    }
    OpenRequest request;
    request.path = outcome.file;
    // Each archive is owned by the one opened before it, the first by this window, as in
    // viewSelected.
    request.owner = previous ? QtDesktop::idOf(previous) : id();
    if (QWidget* opened = OpenArchive(doors_, request, true)) previous = opened;
  }
  if (!previous) return;
  // The last archive opened is raised after kReorderDelayMs. The QPointer is checked again in the
  // callback, since the window may have closed in the meantime.
  QTimer::singleShot(kReorderDelayMs, this, [previous] {
    if (!previous) return;
    previous->raise();
    previous->activateWindow();
  });
}

}  // namespace qx
