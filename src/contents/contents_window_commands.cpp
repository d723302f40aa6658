// The contents window's commands: the items of its menus and keys, marking, the
// extraction directory and the function-key macros.
#include "contents/contents_window.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <utility>

#include "archiver/archiver_dialogs.h"
#include "contents/contents_commands.h"
#include "contents/qt_conversion.h"
#include "contents/qt_member_model.h"
#include "filemgr/copy_move_request.h"
#include "filemgr/drive_list.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "launch/run_associated.h"
#include "launch/viewers.h"

namespace qx {

namespace {

using C = ContentsWindow;

// The help panels that kHelp and kKeysHelp open through desktop_.showHelp.
constexpr int kHelpPanelContents = 41;
constexpr int kHelpPanelKeys = 9;

// Commands that first check whether the archive changed on disk.
bool ChecksStaleness(int command) {
  // View+, View, Edit, Extract, Extract with directories, Exec and Refresh take members from the
  // archive on disk or put them back, so they first compare its stamp.
  switch (command) {
    case C::kViewPlus: case C::kView: case C::kEdit: case C::kExtract: case C::kExtractDirs:
    case C::kExec: case C::kRefresh: return true;
    default: return false;
  }
}

}  // namespace

// Enter only posts commands, so it skips the running_ guard. Every other command refuses to start
// while another runs: a command's waits pump messages, and a nested one would act on the same
// record.
void ContentsWindow::runCommand(int command) {
  if (record_.busy) return;
  if (command == kEnter) return activated();  // it posts its commands
  // While a dropped file is added the window may close, but leaves the archive alone.
  if (running_ || (adding_ && command != kExit && command != kEscape)) {
    Sound(desktop_, Tone::Busy);
    return;
  }
  // While set, a fill or rescan that arrives during the command's waits is deferred, and a close
  // is refused.
  running_ = true;
  // The stamp is checked before the command runs. The rescan it calls for is only queued after the
  // command, through rescanDeferred_, so the command finishes on the list it began with.
  const bool stale = ChecksStaleness(command) && ArchiveChanged(record_);
  if (const std::optional<int> slot = macroSlot(command)) {
    runMacro(*slot);
  } else {
    switch (command) {
      case kViewPlus: viewCurrent(true); break;
      case kView: viewCurrent(false); break;
      case kEdit: editCurrent(); break;
      case kPrint: printCurrent(); break;
      case kExtract:
        ExtractMarked(record_, desktop_, TheFrame().settings, id(),
                      TheFrame().settings.extractWithDirectories);
        break;
      case kExtractDirs: ExtractMarked(record_, desktop_, TheFrame().settings, id(), true); break;
      case kExec: ExecCurrent(record_, desktop_, doors_.launch, TheFrame().settings, id()); break;
      case kDelete:
        // The list is listed again only when the deletion succeeded, so that the deleted members
        // leave the list.
        if (DeleteMarked(record_, desktop_, TheFrame().settings, id()))
          postCall(&ContentsWindow::rescan);
        break;
      case kTest: TestArchive(record_, desktop_, id()); break;
      case kRefresh:
        // A successful put-back changed the archive, so it is listed again.
        if (RefreshEdited(record_, desktop_, id())) postCall(&ContentsWindow::rescan);
        break;
      case kMarkAll: markAll(); break;
      case kUnmarkAll: unmarkAll(); break;
      case kRescan: postCall(&ContentsWindow::rescan); break;
      case kConvert:
        // The window closes only when RunConversion reports success.
        if (RunConversion(desktop_, id(), record_.archivePath, record_.arcType,
                          record_.entries))
          closeLater();
        break;
      case kProgSetup: doors_.features.programSetup(id()); break;
      case kSetExtractDir: setExtractDir(); break;
      case kCopyTargetDir: copyTargetDir(); break;
      case kEditArc: EditChosenArchiver(desktop_, id()); break;
      case kSavePosition:
        QMetaObject::invokeMethod(this, [this] { storePosition(); }, Qt::QueuedConnection);
        break;
      case kExit:
      case kEscape: closeLater(); break;
      case kHelp: desktop_.showHelp(kHelpPanelContents); break;
      case kKeysHelp: desktop_.showHelp(kHelpPanelKeys); break;
      case kNextControl: moveFocus(1); break;
      case kPreviousControl: moveFocus(-1); break;
      default: break;
    }
  }
  // This is cleared before runDeferred, because a rescan or fill posted from there would otherwise
  // defer itself again.
  running_ = false;
  if (stale) rescanDeferred_ = true;
  runDeferred();
}

// Both are posted, not called, so they run once the present call stack has unwound. The rescan is
// posted first and runs first; the fill it then posts follows it.
void ContentsWindow::runDeferred() {
  if (rescanDeferred_) postCall(&ContentsWindow::rescan);
  if (fillDeferred_) postCall(&ContentsWindow::fill);
  rescanDeferred_ = fillDeferred_ = false;
  postWaiting();
}

void ContentsWindow::viewCurrent(bool associations) {
  const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id());
  if (!copy) return;
  // When RunAssociated returns 0, the associated program has the copy. On any other result, the
  // copy opens view-only through OpenArchive, which lists it as an archive or else views it.
  if (associations && RunAssociated(desktop_, id(), *copy, record_.windowDir) == 0) return;
  OpenRequest request;
  request.path = *copy;
  request.owner = id();
  request.viewOnly = true;
  OpenArchive(doors_, request, false);
}

void ContentsWindow::editCurrent() {
  // Editing a member other than the one already edited first settles the pending copy. Cancel or a
  // failed put-back leaves the edit undone.
  if (record_.current && record_.entries[*record_.current].name != record_.editedMember &&
      !settleEditedCopy())
    return;
  const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id());
  if (!copy) return;
  // The member is recorded as edited before the editor starts, so that Refresh and
  // settleEditedCopy know which member to put back.
  MarkCurrentEdited(record_);
  EditFile(desktop_, doors_.launch, TheFrame().settings, id(), *copy);
}

void ContentsWindow::printCurrent() {
  if (!doors_.features.printing()) return ShowNotAvailable(desktop_, id(), "Print");
  if (const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id()))
    doors_.features.printFile(id(), *copy);
}

void ContentsWindow::markAll() {
  // With selection notices suspended, selectionChanged leaves marked alone, and marked is set
  // directly from shown. For example, shown {4, 7, 9} marks all three and makes 9 current.
  record_.selectSuspended = true;
  DropCurrentCopy(record_);
  record_.current.reset();
  // On an empty list the range's last row would be -1, so no selection is made.
  if (!record_.shown.empty())
    list_->selectionModel()->select(
        QItemSelection(model_->index(0), model_->index(model_->rowCount() - 1)),
        QItemSelectionModel::Select);
  record_.marked = record_.shown;
  if (!record_.marked.empty()) record_.current = record_.marked.back();
  markedLabel_->setText(QString::number(record_.markedCount()));
  showCurrentInFind();
  record_.selectSuspended = false;
}

void ContentsWindow::unmarkAll() {
  record_.selectSuspended = true;
  // The copy stays: Enter queues View+ and then Unmark All, and the viewer
  // that View+ started may not have opened it yet.
  record_.marked.clear();
  record_.current.reset();
  list_->selectionModel()->clearSelection();
  markedLabel_->setText(QStringLiteral("0"));
  find_->clear();
  record_.selectSuspended = false;
}

// The directory chooser (Select Path, whose Tree button shows the directory
// tree) on the process-wide extraction directory.
void ContentsWindow::setExtractDir() {
  Settings& settings = TheFrame().settings;
  FileOpDoors fileOps{desktop_, doors_.fileOps, doors_.features, settings, nullptr};
  OperationRequest request;
  request.currentDirectory = TheExtractDirectory();
  request.drives = DriveList(ExpandHome("~"));
  SelectPath(fileOps, id(), TheExtractDirectory(), false, request);
  // SelectPath changes the process-wide directory in place. The window's field is rewritten only
  // when that directory differs from the window's own.
  if (record_.extractDir != TheExtractDirectory()) {
    record_.extractDir = TheExtractDirectory();
    showExtractDir();
  }
  refocusLater();
}

void ContentsWindow::copyTargetDir() {
  const std::string& target = TheFrame().settings.targetPath;
  if (target.empty()) {
    Sound(desktop_, Tone::Empty);
  } else {
    record_.extractDir = target;
    showExtractDir();
  }
  refocusLater();
}

void ContentsWindow::runMacro(int slot) {
  MacroArguments arguments;
  // Argument 0 is the archive path and argument 1 is the current member's listing line. Argument 1
  // stays default when there is no current member.
  arguments[0] = record_.archivePath;
  if (record_.current) arguments[1] = std::string(record_.entries[*record_.current].line);
  doors_.features.runMacro(id(), slot, arguments);
}
}  // namespace qx
