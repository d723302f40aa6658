/*
 * Carries out the file commands on the request's marked names, each joined to the current
 * directory. Copy and Move hand the full paths to TransferInto for the resolved target. Delete
 * walks the names under an OperationProgress, asking, trashing or unlinking each one. With nothing
 * marked, Delete, Copy and Move pass the request to the directory commands, and Rename opens the
 * copy/move dialog. Each command returns an OperationOutcome naming the entries that leave the
 * list, whether the marks are cleared and what to rescan.
 */
#include "filemgr/file_commands.h"

#include <unistd.h>

#include <cerrno>

#include "filemgr/copy_into.h"
#include "filemgr/copy_move_request.h"
#include "filemgr/directory_commands.h"
#include "filemgr/directory_op.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/operation_progress.h"
#include "filemgr/transfer_asking.h"
#include "filemgr/trash_asking.h"
#include "filemgr/transfer_file.h"
#include "frame/message_catalogue.h"
#include "frame/settings.h"

namespace qx {
namespace {

std::vector<std::string> FullPaths(const OperationRequest& request) {
  std::vector<std::string> paths;
  for (const std::string& name : request.marked)
    paths.push_back(InDirectory(request.currentDirectory, name));
  return paths;
}

OperationOutcome TransferMarked(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request, TransferMode mode) {
  const bool copy = mode == TransferMode::Copy;
  OperationOutcome out;
  std::string target;
  // When TargetOrAsk yields no target, the outcome is returned as TargetOrAsk left it.
  if (!TargetOrAsk(doors, owner, request, out, target)) return out;
  if (request.marked.empty()) {
    // With no file marked the highlighted directory is copied or moved.
    OperationRequest withTarget = request;
    withTarget.targetDirectory = target;
    OperationOutcome done = copy ? CopyDirectory(doors, owner, withTarget)
                                 : MoveDirectory(doors, owner, request);
    // The target directory recorded while asking is passed back in the directory command's
    // outcome.
    done.targetDirectory = out.targetDirectory;
    return done;
  }
  // into is the absolute destination for the transfer. shownInto keeps the user's wording with one
  // trailing "/" for messages: target "backup" is shown as "backup/", while into is "<current
  // directory>/backup".
  const std::string into = ResolvePath(request.currentDirectory, target);
  const std::string shownInto = target.back() == '/' ? target : target + "/";
  TransferInto(doors, owner, FullPaths(request), request.marked, into, shownInto, mode, out);
  out.unmarkAll = true;
  return out;
}

// Deletes the file for good; a failure is said with the system's reason.
DeleteStep UnlinkTelling(Desktop& desktop, WindowId owner, const std::string& path,
                         const std::string& name) {
  // Skipped, not Stop, so a failed unlink lets the loop go on with the next file.
  if (unlink(path.c_str()) == 0) return DeleteStep::Done;
  Tell(desktop, owner, msg::kDeleteFailed, name, SystemError{errno});
  return DeleteStep::Skipped;
}

}  // namespace

OperationOutcome DeleteMarked(FileOpDoors& doors, WindowId owner,
                              const OperationRequest& request) {
  if (request.marked.empty()) return DeleteDirectory(doors, owner, request);
  OperationOutcome out;
  const bool toTrash = DeletesToTrash(doors.settings, request);
  const std::vector<std::string> paths = FullPaths(request);
  OperationProgress progress(doors.dialogs, owner, "QX: Delete", paths);
  DeleteBatch batch;
  // NextFile is checked before each file, so a Cancel on the progress display ends the loop before
  // the next file starts.
  for (std::size_t i = 0; i < paths.size() && NextFile(doors.desktop, progress); ++i) {
    const std::string& name = request.marked[i];
    progress.startFile(i, name);
    if (doors.settings.confirmDelete) {
      const Answer answer = ConfirmDeleteOf(doors.desktop, owner, name, toTrash);
      // Any answer other than Yes or No ends the whole loop, sparing this file and every later
      // one; No skips only this file.
      if (answer != Answer::Yes && answer != Answer::No) break;
      if (answer == Answer::No) {
        progress.fileDone();
        continue;
      }
    }
    // Deleting for good is wrapped so that TrashAsking can choose whether to call it.
    const auto forGood = [&] { return UnlinkTelling(doors.desktop, owner, paths[i], name); };
    const DeleteStep step = toTrash ? TrashAsking(doors.desktop, owner, paths[i], name, batch,
                                                  forGood)
                                    : forGood();
    if (step == DeleteStep::Stop) break;
    // Only a file that was really deleted leaves the file list; a skipped one stays listed.
    if (step == DeleteStep::Done) out.unlisted.push_back(name);
    progress.fileDone();
  }
  // The marks are cleared even when the loop stopped early.
  out.unmarkAll = true;
  return out;
}

OperationOutcome CopyMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
  return TransferMarked(doors, owner, request, TransferMode::Copy);
}

OperationOutcome MoveMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
  return TransferMarked(doors, owner, request, TransferMode::Move);
}

OperationOutcome RenameFile(FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
  OperationOutcome out;
  if (request.filename.empty()) {
    ShowNoTarget(doors.desktop, owner);
    return out;
  }
  CopyMoveRequest dialog;
  dialog.source = request.filename;
  dialog.move = true;
  // The dialog starts at the file itself, not at its directory.
  dialog.startDirectory = request.filename;
  dialog.openingDirectory = request.currentDirectory;
  dialog.drives = request.drives;
  dialog.showHidden = doors.settings.showHidden;
  out.rescanFiles = doors.dialogs.copyMove(owner, dialog);
  return out;
}

}  // namespace qx
