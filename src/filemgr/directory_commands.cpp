/*
 * Carries out the Dirs menu commands of a master window. Each command takes an OperationRequest,
 * asks its questions through the desktop and dialogs, acts on the file system, and returns an
 * OperationOutcome that tells the window what to rescan, which directory became current and what
 * the target now is. Deleting passes guards first, then goes either to the trash or to a wipe
 * followed by rmdir. Moving tries rename and, on EXDEV, copies the tree, flushes it and wipes the
 * original while a DirectoryMoveRecord notes each stage. The target commands share
 * settings.targetPath, which is written to the profile only when autoSave is on and a profile
 * exists.
 */
#include "filemgr/directory_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "filemgr/copy_move_request.h"
#include "filemgr/directory_op.h"
#include "filemgr/ensure_directory.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/transfer_asking.h"
#include "filemgr/transfer_file.h"
#include "filemgr/transfer_record.h"
#include "filemgr/trash_asking.h"
#include "frame/message_catalogue.h"
#include "frame/settings.h"
#include "frame/work_directory.h"
#include "platform/file_descriptor.h"

namespace qx {
namespace {

// The system's own directories: deleting below them deserves a warning.
bool InSystemDirectory(const std::string& path) {
  // "/lib" carries no slash, so /lib32, /lib64 and the like match the same prefix.
  static const char* const kSystem[] = {"/bin/", "/boot/", "/dev/", "/etc/", "/lib",
                                        "/proc/", "/sbin/", "/sys/", "/usr/", "/var/"};
  for (const char* prefix : kSystem) {
    const std::string p = prefix;
    if (path.compare(0, p.size(), p) != 0) continue;
    // The other prefixes end in a slash, so a match on them is enough.
    if (p != "/lib") return true;
    // For the /lib prefix a true answer needs a second slash. With the "/" that callers append,
    // "/lib64" becomes "/lib64/" and qualifies.
    const std::size_t slash = path.find('/', 1);  // /lib, /lib32, /lib64, /libx32 ...
    if (slash != std::string::npos) return true;
  }
  return false;
}

// Checks the path as written and again after realpath, so a link or ".." route into a system
// directory also warns. The appended "/" lets "/usr" itself match "/usr/". When realpath fails,
// only the written form counts.
bool SmellsOfSystem(const std::string& path) {
  if (InSystemDirectory(path + "/")) return true;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return false;
  const bool system = InSystemDirectory(std::string(real) + "/");
  std::free(real);
  return system;
}

// Strips every trailing slash so that parent + "/" + name never doubles one: "/home/" gives
// "/home", and "/" gives "", so a child of the root becomes "/name".
std::string WithoutTrailingSlash(const std::string& directory) {
  std::string parent = directory;
  while (!parent.empty() && parent.back() == '/') parent.pop_back();
  return parent;
}

// The in-memory setting always follows the window's target; it is persisted only with autoSave on
// and a profile present.
void SaveTargetPath(FileOpDoors& doors, const std::string& target) {
  doors.settings.targetPath = target;
  if (doors.settings.autoSave && doors.profile)
    SaveSetting(doors.settings, *doors.profile, "TargetPath");
}

// The copied tree reaches the disk before the original is wiped.
int FlushFileSystemOf(const std::string& path) {
  // syncfs needs a descriptor on the file system, so the copied directory is opened only to reach
  // it. An open failure returns its errno, and the move then undoes the copy.
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  return syncfs(fd.get()) == 0 ? 0 : errno;
}

// Where `path` is: its device and inode; 0 or errno.
int Identify(const std::string& path, struct stat& st) {
  return lstat(path.c_str(), &st) == 0 ? 0 : errno;
}

// A directory moved to another file system. Each stage is recorded, so that
// the next start undoes a copy cut short or finishes a removal: never two
// half trees.
void MoveDirectoryAcross(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner,
                         const std::string& from, const std::string& to) {
  DirectoryMoveRecord record(from, to);
  struct stat made, source;
  // The new directory starts at 0700. Its device and inode are taken at once so the record can
  // name exactly this directory. An existing `to` fails here with EEXIST.
  int result = mkdir(to.c_str(), 0700) == 0 ? Identify(to, made) : errno;
  if (result != 0) {
    Tell(desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{result});
    return;
  }
  // From here on, a crash leaves a record pointing at the half copy.
  record.copying(made.st_dev, made.st_ino);
  TransferAsking asking{desktop, owner, "Move"};
  // Only a Complete result counts; a cancelled or failed copy is handled like any other failure
  // below.
  const bool copied = CopyTreeAsking(asking, dialogs, "QX: Move", from, to) == TreeEnd::Complete;
  // The flush and the identification of the source run only after a full copy; either error undoes
  // the copy too.
  result = copied ? FlushFileSystemOf(to) : 0;
  if (copied && result == 0) result = Identify(from, source);
  // The partial copy is emptied and removed. A copy that was not complete left result at 0, so
  // nothing more is said here.
  if (!copied || result != 0) {
    WipeDirectory(to);
    rmdir(to.c_str());
    // Only a flush or lstat errno is reported at this point.
    if (result != 0) Tell(desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{result});
    return;
  }
  // The copy is safe on disk, so the record switches to the source's identity before anything is
  // wiped.
  record.removing(source.st_dev, source.st_ino);
  // The destination mount's cache is dropped before the long wipe starts.
  DeleteTreeCacheOf(to);
  const PointerGuard wiping(desktop, Pointer::Wait);
  WipeFailure failed;
  WipeDirectory(from, &desktop, &failed);
  // rmdir succeeds only when the wipe emptied everything. On success DirectoryOp also drops the
  // source mount's cache.
  const int error = DirectoryOp(DirOperation::Remove, "/", from);
  // The first entry the wipe could not delete explains the failure better than rmdir's ENOTEMPTY,
  // so it is named when there is one.
  if (error != 0 && !failed.path.empty())
    Tell(desktop, owner, msg::kDirectoryNotRemovedFor, from, failed.path,
         SystemError{failed.error});
  else if (error != 0)
    Tell(desktop, owner, msg::kDirectoryNotRemoved, from, SystemError{error});
}

}  // namespace

int MoveDirectoryTo(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner,
                    const std::string& from, const std::string& to) {
  // rename only works within one file system; it makes both mounts' caches stale.
  if (rename(from.c_str(), to.c_str()) == 0) {
    DeleteTreeCacheOf(from);
    DeleteTreeCacheOf(to);
    return 0;
  }
  // errno is read right after rename. Anything other than EXDEV goes back to the caller to report.
  if (errno != EXDEV) return errno;
  // MoveDirectoryAcross reports its own failures, so 0 is returned either way.
  MoveDirectoryAcross(desktop, dialogs, owner, from, to);
  // The destination cache is dropped again, since the copy may have written a new one while it
  // ran.
  DeleteTreeCacheOf(to);
  return 0;
}

namespace {

// Applies a directory change the command decided on; a beep and the reason
// when the directory cannot be entered.
bool ChangeInto(FileOpDoors& doors, OperationOutcome& out, const std::string& base,
                const std::string& directory) {
  std::string full;
  // DirectoryOp returns -1 for an empty path, which is shown as ENOENT below. On success, `full`
  // receives the logical path that becomes current.
  if (const int error = DirectoryOp(DirOperation::Change, base, directory, &full); error != 0) {
    Sound(doors.desktop, Tone::Refused);
    Tell(doors.desktop, kDesktopWindow, msg::kCantEnterDirectory, ResolvePath(base, directory),
         SystemError{error > 0 ? error : ENOENT});
    return false;
  }
  out.currentDirectory = full;
  // Both lists must be refilled for the new directory.
  out.rescanDirectories = true;
  out.rescanFiles = true;
  return true;
}

// A link to a directory is deleted as the link it is; what it leads to stays.
void DeleteLink(Desktop& desktop, WindowId owner, const std::string& full,
                const std::string& name) {
  // Only a Yes deletes; any other answer leaves the link.
  if (Tell(desktop, owner, msg::kConfirmDelete, name) != Answer::Yes) return;
  // unlink removes the link entry itself; the directory it points to is untouched.
  if (unlink(full.c_str()) != 0) Tell(desktop, owner, msg::kDeleteFailed, name, SystemError{errno});
}

// lstat is used so that the link is seen rather than its target.
bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Deletes the directory `parent`/`name` for good: a link as the link, else
// after the question whether to wipe what it holds first. False when that
// question was cancelled.
bool DeleteDirectoryForGood(Desktop& desktop, WindowId owner, const std::string& parent,
                            const std::string& name) {
  // With the root, parent is "" and full becomes "/name".
  const std::string full = parent + "/" + name;
  if (IsLink(full)) {
    DeleteLink(desktop, owner, full, name);
    return true;
  }
  const Answer wipe = Tell(desktop, owner, msg::kWipeDirectory, parent, name);
  // Any answer other than Yes or No is a cancel, reported as false so the caller returns an empty
  // outcome.
  if (wipe != Answer::Yes && wipe != Answer::No) return false;
  WipeFailure failed;
  // With No, no wipe happens, so the rmdir below succeeds only on an already empty directory.
  if (wipe == Answer::Yes) {
    const PointerGuard wiping(desktop, Pointer::Wait);
    WipeDirectory(full, &desktop, &failed);
    // The wipe removed subdirectories below, so the cache is dropped even if the final rmdir
    // fails.
    DeleteTreeCacheOf(full);
  }
  // full is absolute, so the base "/" plays no part in resolving it.
  const int error = DirectoryOp(DirOperation::Remove, "/", full);
  if (error != 0 && !failed.path.empty())
    Tell(desktop, owner, msg::kDirectoryStaysFor, parent, name, failed.path,
         SystemError{failed.error});
  else if (error != 0)
    Tell(desktop, owner, msg::kDirectoryStays, parent, name, SystemError{error});
  return true;
}

// Moves the directory (or the link to one) to the trash whole, after the
// question while ConfirmDelete is on; without a trash, the delete for good.
// False when a question was not answered Yes.
bool TrashDirectory(FileOpDoors& doors, WindowId owner, const std::string& parent,
                    const std::string& name) {
  Desktop& desktop = doors.desktop;
  const std::string full = parent + "/" + name;
  if (doors.settings.confirmDelete) {
    // A link gets the short question by name alone; a real directory gets the question naming its
    // parent as well.
    const Answer answer = IsLink(full) ? Tell(desktop, owner, msg::kConfirmTrash, name)
                                       : Tell(desktop, owner, msg::kConfirmTrashDirectory,
                                              parent, name);
    if (answer != Answer::Yes) return false;
  }
  DeleteBatch batch;
  // The lambda is the fallback TrashAsking runs when it cannot use the trash. A cancelled fallback
  // question becomes DeleteStep::Stop.
  const DeleteStep step = TrashAsking(desktop, owner, full, full, batch, [&] {
    return DeleteDirectoryForGood(desktop, owner, parent, name) ? DeleteStep::Done
                                                                : DeleteStep::Stop;
  });
  // The cache is dropped whatever the outcome.
  DeleteTreeCacheOf(full);
  return step != DeleteStep::Stop;
}

}  // namespace

OperationOutcome DeleteDirectory(FileOpDoors& doors, WindowId owner,
                                 const OperationRequest& request) {
  OperationOutcome out;
  Desktop& desktop = doors.desktop;
  const std::string& name = request.highlighted;
  if (name.empty()) {
    ShowNoTarget(desktop, owner);
    return out;
  }
  // Stripping the slash keeps full free of "//", even when the current directory is "/".
  const std::string parent = WithoutTrailingSlash(request.currentDirectory);
  const std::string full = parent + "/" + name;
  // A system directory only warns: an alarm and a message, then the command goes on.
  if (SmellsOfSystem(full)) {
    Sound(desktop, Tone::Alarm);
    Tell(desktop, owner, msg::kSystemDirectory, parent, name);
  }
  // Set before the refusals, so the list is refreshed even when the command refuses.
  out.rescanDirectories = true;
  // Refused when the name is a work directory name, or when OutsideWorkDirectory maps full to some
  // other path.
  if (IsWorkDirectoryName(name) || OutsideWorkDirectory(full) != full) {
    Tell(desktop, owner, msg::kWhyRemoveThat);
    return out;
  }
  if (name == "." || name == ".." || name == "/") {
    Tell(desktop, owner, msg::kIDontThinkSo);
    return out;
  }
  const bool acted = DeletesToTrash(doors.settings, request)
                        ? TrashDirectory(doors, owner, parent, name)
                        : DeleteDirectoryForGood(desktop, owner, parent, name);
  // A cancelled question returns a default outcome, so the window rescans nothing.
  return acted ? out : OperationOutcome{};
}

OperationOutcome MoveDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  if (request.highlighted.empty()) {
    ShowNoTarget(doors.desktop, owner);
    return out;
  }
  const std::string from = InDirectory(request.currentDirectory, request.highlighted);
  // `to` starts as the source path, and is compared against it below.
  std::string to = from;
  // A cancelled dialog, an empty answer or an unchanged path only beeps.
  if (!SelectPath(doors, owner, to, true, request) || to.empty() || to == from) {
    Sound(doors.desktop, Tone::Empty);
    return out;
  }
  out.rescanDirectories = true;
  const PointerGuard busy(doors.desktop, Pointer::Busy);
  // A non-zero result is a rename errno; failures of a move across file systems were already
  // reported inside.
  if (const int error = MoveDirectoryTo(doors.desktop, doors.dialogs, owner, from, to))
    Tell(doors.desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{error});
  return out;
}

OperationOutcome CopyDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  const std::string& name = request.highlighted;
  if (name.empty()) {
    ShowNoTarget(doors.desktop, owner);
    return out;
  }
  if (name == "." || name == "..") {
    Tell(doors.desktop, owner, msg::kIDontThinkSo);
    return out;
  }
  std::string target;
  // When no target exists, TargetOrAsk leaves SetTargetPath's outcome in out, and that outcome is
  // returned as it stands.
  if (!TargetOrAsk(doors, owner, request, out, target)) return out;
  const std::string from = InDirectory(request.currentDirectory, name);
  // The target is resolved against the current directory and the name appended. Current "/home/a",
  // target "b" and name "x" give "/home/a/b/x".
  const std::string to = InDirectory(ResolvePath(request.currentDirectory, target), name);
  TransferAsking asking{doors.desktop, owner, "Copy", true};
  if (RefusedIntoItself(asking, from, to)) return out;
  // lstat refuses any existing entry, including a dangling link.
  if (struct stat st; lstat(to.c_str(), &st) == 0) {
    Tell(doors.desktop, owner, msg::kPathnameExists, to);
    return out;
  }
  // The copy's result is not checked: the cache is dropped and the list rescanned either way.
  CopyTreeAsking(asking, doors.dialogs, "QX: Copy", from, to);
  DeleteTreeCacheOf(to);
  out.rescanDirectories = true;
  return out;
}

OperationOutcome MakeDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  std::string name;
  // A cancelled prompt or an empty name does nothing.
  if (!doors.dialogs.askString(owner, msg::kNewDirectoryPrompt, name) ||
      name.empty())
    return out;
  // The list is rescanned only when EnsureDirectory reports kDirectoryReady.
  out.rescanDirectories = EnsureDirectory(doors.desktop, owner, name, false,
                                          request.currentDirectory) == kDirectoryReady;
  return out;
}

OperationOutcome TreeCommand(FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
  OperationOutcome out;
  const std::string chosen = doors.dialogs.chooseFromTree(owner, request.currentDirectory);
  // An empty result means nothing was chosen, and the outcome stays empty.
  if (!chosen.empty()) ChangeInto(doors, out, request.currentDirectory, chosen);
  return out;
}

bool TargetOrAsk(FileOpDoors& doors, WindowId owner, const OperationRequest& request,
                 OperationOutcome& out, std::string& target) {
  // The window's own target is used as it stands, without resolving or checking.
  target = request.targetDirectory;
  if (!target.empty()) return true;
  // out is replaced by SetTargetPath's outcome, so its restoreFocus and target reach the caller.
  out = SetTargetPath(doors, owner, request);
  if (!out.targetDirectory || out.targetDirectory->empty()) return false;
  target = *out.targetDirectory;
  return true;
}

OperationOutcome SetTargetPath(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  // Focus is restored even when the dialog is cancelled.
  out.restoreFocus = true;
  std::string chosen = doors.settings.targetPath;
  if (!SelectPath(doors, owner, chosen, false, request)) return out;
  // Only the in-memory setting changes here; it is not saved to the profile.
  doors.settings.targetPath = chosen;
  // targetDirectory is set only when it differs, so an unchanged target leaves the window alone.
  if (chosen != request.targetDirectory) out.targetDirectory = chosen;
  return out;
}

OperationOutcome SwapTargetCurrent(FileOpDoors& doors, const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
  const std::string& current = request.currentField;
  // No target, or a target equal to current, leaves both as they are.
  if (request.targetDirectory.empty() || request.targetDirectory == current) return out;
  // The change into the target comes first. If it fails, the target is not overwritten, so nothing
  // is lost.
  if (!ChangeInto(doors, out, current, request.targetDirectory)) return out;
  // The old current directory, as typed in the field, becomes the target.
  out.targetDirectory = current;
  SaveTargetPath(doors, current);
  return out;
}

OperationOutcome CurrentToTarget(FileOpDoors& doors, const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
  // An identical current and target change nothing and save nothing.
  if (request.currentField == request.targetDirectory) return out;
  out.targetDirectory = request.currentField;
  SaveTargetPath(doors, request.currentField);
  return out;
}

OperationOutcome TargetToCurrent(FileOpDoors& doors, const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
  if (request.targetDirectory.empty() || request.targetDirectory == request.currentField)
    return out;
  // The target stays as it is; only current changes, when it can be entered.
  ChangeInto(doors, out, request.currentField, request.targetDirectory);
  return out;
}

}  // namespace qx
