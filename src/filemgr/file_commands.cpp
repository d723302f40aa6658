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
#include "filemgr/transfer_file.h"
#include "frame/message_catalogue.h"
#include "frame/settings.h"

namespace qx {
namespace {

std::vector<std::string> FullPaths(const OperationRequest& request) {
  std::vector<std::string> paths;
  for (const std::string& name : request.marked)
    paths.push_back(ResolvePath(request.currentDirectory, name));
  return paths;
}

OperationOutcome TransferMarked(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request, TransferMode mode) {
  const bool copy = mode == TransferMode::Copy;
  OperationOutcome out;
  std::string target;
  if (!TargetOrAsk(doors, owner, request, out, target)) return out;
  if (request.marked.empty()) {
    // With no file marked the highlighted directory is copied or moved.
    OperationRequest withTarget = request;
    withTarget.targetDirectory = target;
    OperationOutcome done = copy ? CopyDirectory(doors, owner, withTarget)
                                 : MoveDirectory(doors, owner, request);
    done.targetDirectory = out.targetDirectory;
    return done;
  }
  const std::string into = ResolvePath(request.currentDirectory, target);
  const std::string shownInto = target.back() == '/' ? target : target + "/";
  TransferInto(doors, owner, FullPaths(request), request.marked, into, shownInto, mode, out);
  out.unmarkAll = true;
  return out;
}

}  // namespace

OperationOutcome DeleteMarked(FileOpDoors& doors, WindowId owner,
                              const OperationRequest& request) {
  if (request.marked.empty()) return DeleteDirectory(doors, owner, request);
  OperationOutcome out;
  const std::vector<std::string> paths = FullPaths(request);
  OperationProgress progress(doors.dialogs, owner, "QX: Delete", paths);
  for (std::size_t i = 0; i < paths.size() && NextFile(doors.desktop, progress); ++i) {
    const std::string& name = request.marked[i];
    progress.startFile(i, name);
    if (doors.settings.confirmDelete) {
      const Answer answer = Tell(doors.desktop, owner, msg::kConfirmDelete, name);
      if (answer != Answer::Yes && answer != Answer::No) break;
      if (answer == Answer::No) {
        progress.fileDone();
        continue;
      }
    }
    const int failed = unlink(paths[i].c_str()) == 0 ? 0 : errno;
    if (failed == 0)
      out.unlisted.push_back(name);
    else
      Tell(doors.desktop, owner, msg::kDeleteFailed, name, SystemError{failed});
    progress.fileDone();
  }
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
  dialog.startDirectory = request.filename;
  dialog.openingDirectory = request.currentDirectory;
  dialog.drives = request.drives;
  dialog.showHidden = doors.settings.showHidden;
  out.rescanFiles = doors.dialogs.copyMove(owner, dialog);
  return out;
}

}  // namespace qx
