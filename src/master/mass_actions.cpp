/*
 * Carries out one mass action over a list of paths and keeps the collection those paths come from.
 * ActOnCollected walks request.paths in order, pumping messages and checking the progress window
 * before each path. ActOn dispatches each path to copying or moving, deleting, running commands,
 * viewing, editing, printing or extracting. Each handler returns Next to go on or Stop to end the
 * walk. OneCommand only gathers paths into one command line, run once after the loop.
 * CollectedFiles keeps its paths unique and in list order, with a running total of their sizes.
 */
#include "master/mass_actions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "archiver/arc_detect.h"
#include "filemgr/directory_commands.h"
#include "filemgr/directory_copy.h"
#include "filemgr/directory_op.h"
#include "filemgr/list_order.h"
#include "filemgr/operation_progress.h"
#include "filemgr/transfer_asking.h"
#include "filemgr/transfer_file.h"
#include "filemgr/trash_asking.h"
#include "frame/window_features.h"
#include "frame/message_catalogue.h"
#include "launch/execute.h"

namespace qx {

namespace {

// A file's size; a directory's is that of the files it holds.
std::optional<std::uint64_t> SizeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
  int error = 0;
  std::uint64_t total = 0;
  for (const TreeEntry& entry : ListTree(path, error)) total += entry.size;
  return total;
}

enum class Step { Next, Stop };

// Only Cancel stops; Yes, No and any other answer go on to the next path.
Step StopOn(Answer answer) { return answer == Answer::Cancel ? Step::Stop : Step::Next; }

// A message whose Cancel ends the walk and whose other answers go on.
template <typename... Values>
Step AskGoOn(MassDoors& doors, WindowId owner, const Message<Values...>& message,
             std::type_identity_t<Values>... values) {
  return StopOn(Tell(doors.desktop, owner, message, values...));
}

// A collected directory copied or moved with all it holds; a name in the
// way is not merged into.
Step TransferDirectory(MassDoors& doors, WindowId owner, bool move, const std::string& path,
                       const std::string& target) {
  // lstat makes a link at the target, even a dangling one, count as in the way; the walk then goes
  // on after the message.
  if (struct stat st; lstat(target.c_str(), &st) == 0) {
    Tell(doors.desktop, owner, msg::kPathnameExists, target);
    return Step::Next;
  }
  TransferAsking asking{doors.desktop, owner, move ? "Move" : "Copy", true};
  if (RefusedIntoItself(asking, path, target)) return Step::Next;
  if (!move)
    return CopyTreeAsking(asking, doors.dialogs, "QX: Copy", path, target) == TreeEnd::Stopped
               ? Step::Stop
               : Step::Next;
  if (const int error = MoveDirectoryTo(doors.desktop, doors.dialogs, owner, path, target))
    return AskGoOn(doors, owner, msg::kMassMoveFailed, path, target, SystemError{error});
  return Step::Next;
}

Step Transfer(MassDoors& doors, WindowId owner, const MassRequest& request,
              const std::string& path, TransferWatch* watch) {
  const bool move = request.action == MassAction::Move;
  const std::string target = PathIn(request.directory, LastName(path));
  // Equal names and SameFile both count, so copying /a/x into /a is skipped, as is a target
  // reaching the same file by another path.
  if (target == path || SameFile(target, path))
    return AskGoOn(doors, owner, msg::kSkippedSameFile, path);
  if (IsDirectoryItself(path))
    return TransferDirectory(doors, owner, move, path, target);
  // With confirm off, an existing target is left to TransferFile. With it on, only Yes transfers,
  // Cancel stops, and any other answer skips this file.
  if (request.confirm && access(target.c_str(), F_OK) == 0) {
    const Answer answer = Tell(doors.desktop, owner, msg::kTargetExists, target);
    if (answer != Answer::Yes) return StopOn(answer);
  }
  int result;
  {
    const PointerGuard busy(doors.desktop, Pointer::Busy);
    result = TransferFile(move ? TransferMode::Move : TransferMode::Copy, path, target, watch);
  }
  if (result == kTransferDone) return Step::Next;
  if (result == kTransferCancelled) return Step::Stop;
  // A failure code that is not positive carries no errno of its own, so it is reported as ENOENT.
  const SystemError error{result > 0 ? result : ENOENT};
  return AskGoOn(doors, owner, move ? msg::kMassMoveFailed : msg::kMassCopyFailed, path, target,
                 error);
}

Step Delete(MassDoors& doors, WindowId owner, const MassRequest& request, const std::string& path,
            DeleteBatch& batch) {
  if (request.confirm) {
    const Answer answer = ConfirmDeleteOf(doors.desktop, owner, path, request.toTrash);
    if (answer != Answer::Yes) return StopOn(answer);
  }
  const auto forGood = [&] {
    // This lambda is both the plain deletion and the function handed to TrashAsking. A failed
    // unlink asks whether to go on, and Cancel turns into Stop.
    if (unlink(path.c_str()) == 0) return DeleteStep::Done;
    return AskGoOn(doors, owner, msg::kMassDeleteFailed, path, SystemError{errno}) == Step::Stop
               ? DeleteStep::Stop
               : DeleteStep::Skipped;
  };
  const DeleteStep step =
      request.toTrash ? TrashAsking(doors.desktop, owner, path, path, batch, forGood) : forGood();
  return step == DeleteStep::Stop ? Step::Stop : Step::Next;
}

int CommandFlags(const MassRequest& request) {
  LaunchFlags launch = request.commandFlags;
  // Commands run on files never keep their window open, and they always start in the background.
  launch.keep = false;
  return ExecFlagsFrom(launch) | ExecFlags::kBackground;
}

void RunCommand(MassDoors& doors, WindowId owner, const MassRequest& request,
                const ShellCommand& line) {
  ExecuteCommand(doors.desktop, CommandFlags(request), owner, line, request.directory);
}

void Extract(MassDoors& doors, WindowId owner, const MassRequest& request, const std::string& path) {
  const ArcType* type = DetectArcType(doors.archivers, path);
  // A file of no known type, or a type without an extract command, only sounds a tone, and the
  // walk goes on.
  if (!type || !type->extractCmd || type->extractCmd->empty()) {
    Sound(doors.desktop, Tone::Empty);
    return;
  }
  ExecuteCommand(doors.desktop, ExecFlags::kDetached, owner,
                 ShellCommand::FromUser(*type->extractCmd).addWord(path),
                 request.extractDirectory);
}

Step ActOn(MassDoors& doors, WindowId owner, const MassRequest& request, const std::string& path,
           ShellCommand& oneCommand, TransferWatch* watch, DeleteBatch& deletes) {
  switch (request.action) {
    case MassAction::Copy: case MassAction::Move:
      return Transfer(doors, owner, request, path, watch);
    case MassAction::Delete: return Delete(doors, owner, request, path, deletes);
    // Exec, Command, OneCommand, View, Edit and Extract never stop the walk; only transfers,
    // deletes, a failed print start and None can.
    case MassAction::Exec: RunCommand(doors, owner, request, ShellCommand::Program(path)); break;
    case MassAction::Command:
      RunCommand(doors, owner, request, ShellCommand::FromUser(request.command).addWord(path));
      break;
    case MassAction::OneCommand: oneCommand.addWord(path); break;
    case MassAction::View: doors.windows.view(path); break;
    case MassAction::Edit: doors.windows.edit(path); break;
    case MassAction::Print:
      // A printer that is not ready, or a print thread that would not start, ends the walk.
      if (doors.features.printFile(owner, path) != PrintStart::Started) return Step::Stop;
      break;
    case MassAction::Extract: Extract(doors, owner, request, path); break;
    case MassAction::None: return Step::Stop;
  }
  return Step::Next;
}

const char* ProgressTitle(MassAction action) {
  switch (action) {
    case MassAction::Copy: return "QX: Copy";
    case MassAction::Move: return "QX: Move";
    case MassAction::Delete: return "QX: Delete";
    // Only copy, move and delete get a progress window; the other actions run with only the
    // pointer changed.
    default: return nullptr;
  }
}

}  // namespace

bool CollectedFiles::add(const std::string& path) {
  // A duplicate, or a path that stat cannot reach, is refused, and the size counted is the one
  // measured now.
  if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return false;
  const auto size = SizeOf(path);
  if (!size) return false;
  // upper_bound puts a path after others that order the same; with descending_ the comparison is
  // reversed, so the vector stays sorted descending by ListsBefore.
  const auto at = std::upper_bound(paths_.begin(), paths_.end(), path,
                                   [this](const std::string& a, const std::string& b) {
                                     return descending_ ? ListsBefore(b, a) : ListsBefore(a, b);
                                   });
  paths_.insert(at, path);
  totalSize_ += *size;
  return true;
}

void CollectedFiles::remove(const std::string& path) {
  const auto at = std::find(paths_.begin(), paths_.end(), path);
  if (at == paths_.end()) return;
  // The size is measured again and may differ from what add counted. std::min keeps the unsigned
  // total from wrapping: a total of 100 with the file now 150 gives 0. If stat fails now, the path
  // goes without the total changing.
  if (const auto size = SizeOf(path)) totalSize_ -= std::min(*size, totalSize_);
  paths_.erase(at);
}

void CollectedFiles::clear() {
  paths_.clear();
  totalSize_ = 0;
}

std::string PathIn(const std::string& directory, const std::string& name) {
  // "/tmp" and "a" give "/tmp/a", "/" and "a" give "/a", and an empty directory also gives "/a".
  return directory + (directory.ends_with('/') ? "" : "/") + name;
}

void ActOnCollected(MassDoors& doors, WindowId owner, const MassRequest& request) {
  const PointerGuard busy(doors.desktop, request.action == MassAction::Delete ? Pointer::Busy
                                                                             : Pointer::Wait);
  std::unique_ptr<OperationProgress> progress;
  if (const char* title = ProgressTitle(request.action))
    progress = std::make_unique<OperationProgress>(doors.dialogs, owner, title, request.paths);
  ShellCommand oneCommand = ShellCommand::FromUser(request.command);
  DeleteBatch deletes;
  for (std::size_t i = 0; i < request.paths.size(); ++i) {
    // A true result from pumpMessages ends the walk at once and is passed on through requestQuit.
    if (doors.desktop.pumpMessages()) {
      doors.desktop.requestQuit();
      break;
    }
    if (progress && progress->cancelled()) break;
    const std::string& path = request.paths[i];
    // Empty entries are skipped without touching the progress window.
    if (path.empty()) continue;
    if (progress) progress->startFile(i, LastName(path));
    const Step step = ActOn(doors, owner, request, path, oneCommand, progress.get(), deletes);
    if (progress) progress->fileDone();
    if (step == Step::Stop) break;
  }
  // The progress window is closed before the one command starts.
  progress.reset();
  // Runs even when the walk stopped early or every path was empty, with whatever paths were added.
  if (request.action == MassAction::OneCommand) RunCommand(doors, owner, request, oneCommand);
}

}  // namespace qx
