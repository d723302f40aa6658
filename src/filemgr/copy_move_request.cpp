/*
 * Carries the Copy/Move dialog's decisions on a CopyMoveRequest, apart from any widget.
 * OpenCopyMove seeds dialogDirectory and sourceCopy, the navigation functions move dialogDirectory
 * through DirectoryOp, and the two Okay functions decide whether the dialog closes. Paths are
 * resolved against dialogDirectory or openingDirectory, which are passed in explicitly.
 * CopyMoveOkay sends a directory through the tree copy or MoveDirectoryTo and a single file
 * through TransferFile, with progress and the failure question. SelectPath fills a select-path
 * request and runs the dialog through FileOpDialogs.
 */
#include "filemgr/copy_move_request.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "filemgr/directory_commands.h"
#include "filemgr/directory_op.h"
#include "filemgr/ensure_directory.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/go_to_path.h"
#include "filemgr/operation_progress.h"
#include "filemgr/transfer_asking.h"
#include "filemgr/transfer_file.h"
#include "frame/message_catalogue.h"
#include "frame/settings.h"

namespace qx {
namespace {

// Keeps only what follows the last slash, so "a/b/c" gives "c" and a name ending in a slash gives
// an empty string.
std::string LastComponent(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The destination of "Okay" may be written: new, or a regular file the user
// agrees to replace. False keeps the dialog open.
bool DestinationAccepted(Desktop& desktop, WindowId owner, const std::string& source,
                         const std::string& destination) {
  struct stat st;
  // stat follows links, so a link to a regular file counts as a file to replace. A missing path,
  // or a dangling link, counts as new.
  if (stat(destination.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) {
    Sound(desktop, Tone::Busy);
    Tell(desktop, owner, msg::kSelectionNotNormalFile);
    return false;
  }
  return MayReplace(desktop, owner, source, destination);
}

}  // namespace

std::string CopyMoveTitle(const CopyMoveRequest& request) {
  if (request.selectPath) return "QX: Select Path";
  return request.move ? "QX: Move File" : "QX: Copy File";
}

void OpenCopyMove(CopyMoveRequest& request) {
  // This is set first, so the dialog opens in the caller's directory when startDirectory is empty.
  // A relative startDirectory is taken against openingDirectory.
  request.dialogDirectory = request.openingDirectory;
  if (!request.startDirectory.empty())
    DirectoryOp(DirOperation::Change, request.openingDirectory, request.startDirectory,
                &request.dialogDirectory);
  if (!request.selectPath) request.sourceCopy = request.source;
}

std::vector<std::string> DialogSubdirectories(const CopyMoveRequest& request) {
  std::vector<std::string> names;
  DIR* dir = opendir(request.dialogDirectory.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Names with a leading dot are left out unless showHidden is set. readdir gives no empty
    // names, so name[0] exists.
    if (name[0] == '.' && !request.showHidden) continue;
    if (IsDirectory(ResolvePath(request.dialogDirectory, name))) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  // ".." is put in after sorting so that it stays first. At "/" there is no parent to go up to.
  if (request.dialogDirectory != "/") names.insert(names.begin(), "..");
  return names;
}

bool EnterDialogDirectory(CopyMoveRequest& request, const std::string& name) {
  return DirectoryOp(DirOperation::Change, request.dialogDirectory, name,
                     &request.dialogDirectory) == 0;
}

void ChooseDialogDrive(CopyMoveRequest& request, const std::string& mountPoint) {
  const std::string directory = LeaveWorkDirectory(LastVisitedDirectory(mountPoint));
  // Falls back to the mount point itself when the last visited directory cannot be entered.
  if (!GoToDialogDirectory(request, directory)) GoToDialogDirectory(request, mountPoint);
}

bool GoToDialogDirectory(CopyMoveRequest& request, const std::string& directory) {
  // Based at "/", so an absolute directory is taken as it is, and a relative one against the root
  // rather than against the dialog directory.
  return DirectoryOp(DirOperation::Change, "/", directory, &request.dialogDirectory) == 0;
}

namespace {

// A directory copied or moved by the dialog: the tree as `cp -a` copies it,
// or MoveDirectoryTo.
void TransferDirectory(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner, bool move,
                       const std::string& source, const std::string& destination) {
  TransferAsking asking{desktop, owner, move ? "Move" : "Copy", !move};
  if (RefusedIntoItself(asking, source, destination)) return;
  if (!move) {
    CopyTreeAsking(asking, dialogs, "QX: Copy", source, destination);
    DeleteTreeCacheOf(destination);
  } else if (const int error = MoveDirectoryTo(desktop, dialogs, owner, source, destination)) {
    // MoveDirectoryTo has already run. The lambda only hands its error to AttemptAsking, so it is
    // reported the way a failed file transfer is.
    AttemptAsking(asking, source, destination, [error] { return error; });
  }
}

}  // namespace

DialogStep CopyMoveOkay(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner,
                        CopyMoveRequest& request, const std::string& targetName) {
  // An empty target field means the source's own name.
  const std::string name = targetName.empty() ? request.sourceCopy : targetName;
  // The same directory and the same name would put the file onto itself. Example: opening /home/u
  // with sourceCopy "a.txt", the field "a.txt" and no directory change gives StayOpen.
  if (request.dialogDirectory == request.openingDirectory && name == request.sourceCopy)
    return DialogStep::StayOpen;
  // Only the last component of the typed name is used, so typing "x/y.txt" while in /tmp gives
  // /tmp/y.txt.
  const std::string destination = ResolvePath(request.dialogDirectory, LastComponent(name));
  const std::string source = ResolvePath(request.openingDirectory, request.sourceCopy);
  struct stat st;
  // lstat is used, so a link to a directory goes through TransferFile like a file and not as a
  // tree.
  if (lstat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // A directory goes only to a new name: nothing is merged or replaced.
    if (lstat(destination.c_str(), &st) == 0) {
      Tell(desktop, owner, msg::kPathnameExists, destination);
      return DialogStep::StayOpen;
    }
    TransferDirectory(desktop, dialogs, owner, request.move, source, destination);
    // The dialog closes after any directory transfer, because TransferDirectory returns nothing to
    // decide on.
    return DialogStep::Close;
  }
  if (!DestinationAccepted(desktop, owner, source, destination)) return DialogStep::StayOpen;
  const TransferMode mode = request.move ? TransferMode::Move : TransferMode::Copy;
  OperationProgress progress(dialogs, owner, request.move ? "QX: Move" : "QX: Copy", {source});
  progress.startFile(0, request.sourceCopy);
  TransferAsking asking{desktop, owner, request.move ? "Move" : "Copy"};
  // The busy pointer is scoped to each attempt, so it is not shown while AttemptAsking waits on
  // its question.
  AttemptAsking(asking, source, destination, [&] {
    const PointerGuard busy(desktop, Pointer::Busy);
    return TransferFile(mode, source, destination, &progress);
  });
  return DialogStep::Close;
}

DialogStep SelectPathOkay(Desktop& desktop, WindowId owner, CopyMoveRequest& request,
                          const std::string& pathText) {
  // An empty field closes without touching result, so SelectPath hands back the caller's path
  // unchanged.
  if (pathText.empty()) return DialogStep::Close;
  if (request.mustNotExist) {
    const std::string full = ResolvePath(request.dialogDirectory, pathText);
    struct stat st;
    // lstat is used, so even a dangling link counts as existing.
    if (lstat(full.c_str(), &st) == 0) {
      Tell(desktop, owner, msg::kPathnameExists, pathText);
      return DialogStep::StayOpen;
    }
    request.result = full;
    return DialogStep::Close;
  }
  // Otherwise the path must end up as a directory. Any EnsureDirectory result other than
  // kDirectoryReady keeps the dialog open.
  if (EnsureDirectory(desktop, owner, pathText, true, request.dialogDirectory) != kDirectoryReady)
    return DialogStep::StayOpen;
  const GoToPathOutcome went = GoToPath(request.dialogDirectory, pathText);
  if (went.result != kPathIsDirectory) return DialogStep::StayOpen;
  // Both are set, so the dialog and the caller see the directory GoToPath reached rather than the
  // typed text.
  request.dialogDirectory = went.directory;
  request.result = went.directory;
  return DialogStep::Close;
}

bool SelectPath(FileOpDoors& doors, WindowId owner, std::string& path, bool mustNotExist,
                const OperationRequest& request) {
  CopyMoveRequest dialog;
  dialog.result = path;
  dialog.selectPath = true;
  dialog.mustNotExist = mustNotExist;
  // The same path serves as the start directory, so the dialog opens where the current choice
  // points.
  dialog.startDirectory = path;
  dialog.openingDirectory = request.currentDirectory;
  dialog.drives = request.drives;
  dialog.showHidden = doors.settings.showHidden;
  // A false result returns before path is written, so the caller keeps its value.
  if (!doors.dialogs.copyMove(owner, dialog)) return false;
  path = dialog.result;
  return true;
}

std::string TransferFailureText(int result) {
  switch (result) {
    case kTransferSameFile: return "it is the same file as the source";
    case kTransferEmptyPath: return "a name is empty";
    case kTransferBadMode: return "neither a copy nor a move";
    case kTransferIntoSource: return "the destination lies inside the directory itself";
    // The missing-source code reads as the system's text for ENOENT.
    case kTransferNoSource: return SlotText(SystemError{ENOENT});
    // Any other value is taken as an errno.
    default: return SlotText(SystemError{result});
  }
}

}  // namespace qx
