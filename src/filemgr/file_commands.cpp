#include "filemgr/file_commands.h"

#include <unistd.h>

#include <cerrno>

#include "filemgr/copy_move_request.h"
#include "filemgr/directory_commands.h"
#include "filemgr/directory_op.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/operation_progress.h"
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

// Before each file of a multi-file command: the waiting window messages run.
// False when the loop is to stop, for a quit request (posted again for the
// window) or for Cancel in the progress display.
bool NextFile(Desktop& desktop, OperationProgress& progress) {
  if (desktop.pumpMessages()) {
    desktop.requestQuit();
    return false;
  }
  return !progress.cancelled();
}

// Where a file of a run stands after its transfer.
enum class FileEnd { Done, Skipped, Stop };

// Failures where trying again can help once the user has acted: space
// freed, a permission or a mount changed, a file let go.
bool RetryMayHelp(int result) {
  switch (result) {
    case ENOSPC: case EDQUOT: case EACCES: case EPERM: case EROFS: case EBUSY: case ETXTBSY:
      return true;
    default: return false;
  }
}

// One file of a copy or move of the marked files. A failure is said with the
// file and the system's reason; in a run of files it asks Skip, Skip all
// (`skipAll`: set, and no more questions) or Abort, with Retry where it helps.
FileEnd TransferOne(FileOpDoors& doors, WindowId owner, TransferMode mode,
                    const std::string& source, const std::string& destination,
                    const std::string& name, const std::string& shown, bool inRun, bool& skipAll,
                    OperationProgress& progress) {
  const char* verb = mode == TransferMode::Copy ? "Copy" : "Move";
  for (;;) {
    int result;
    {
      const PointerGuard busy(doors.desktop, Pointer::Busy);
      result = TransferFile(mode, source, destination, &progress);
    }
    if (result == kTransferDone) return FileEnd::Done;
    if (result == kTransferCancelled) return FileEnd::Stop;
    if (skipAll) return FileEnd::Skipped;
    const std::string why = TransferFailureText(result);
    if (!inRun) {
      Tell(doors.desktop, owner, msg::kTransferFailed, verb, name, shown, why);
      return FileEnd::Stop;
    }
    const Answer answer =
        RetryMayHelp(result)
            ? Tell(doors.desktop, owner, msg::kTransferFailedRetry, verb, name, shown, why)
            : Tell(doors.desktop, owner, msg::kTransferFailedInRun, verb, name, shown, why);
    if (answer == Answer::Retry) continue;
    if (answer == Answer::SkipAll) skipAll = true;
    return answer == Answer::Skip || answer == Answer::SkipAll ? FileEnd::Skipped
                                                                : FileEnd::Stop;
  }
}

OperationOutcome TransferMarked(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request, TransferMode mode) {
  const bool copy = mode == TransferMode::Copy;
  OperationOutcome out;
  std::string target = request.targetDirectory;
  if (target.empty()) {
    out = SetTargetPath(doors, owner, request);
    if (!out.targetDirectory || out.targetDirectory->empty()) return out;
    target = *out.targetDirectory;
  }
  if (request.marked.empty()) {
    if (copy) {
      ShowNoTarget(doors.desktop, owner);
      return out;
    }
    OperationOutcome moved = MoveDirectory(doors, owner, request);
    moved.targetDirectory = out.targetDirectory;
    return moved;
  }
  const std::string into = ResolvePath(request.currentDirectory, target);
  const std::string shownInto = target.back() == '/' ? target : target + "/";
  const std::vector<std::string> sources = FullPaths(request);
  OperationProgress progress(doors.dialogs, owner, copy ? "QX: Copy" : "QX: Move", sources);
  bool skipAll = false;
  for (std::size_t i = 0; i < sources.size() && NextFile(doors.desktop, progress); ++i) {
    const std::string& name = request.marked[i];
    const std::string destination = ResolvePath(into, name);
    progress.startFile(i, name);
    if (MayReplace(doors.desktop, owner, sources[i], destination)) {
      const FileEnd end = TransferOne(doors, owner, mode, sources[i], destination, name,
                                      shownInto + name, sources.size() > 1, skipAll, progress);
      if (end == FileEnd::Stop) break;
      if (end == FileEnd::Done && !copy) out.unlisted.push_back(name);
    }
    progress.fileDone();
  }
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
