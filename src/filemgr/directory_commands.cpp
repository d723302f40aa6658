#include "filemgr/directory_commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "filemgr/copy_move_request.h"
#include "filemgr/directory_op.h"
#include "filemgr/ensure_directory.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/transfer_file.h"
#include "filemgr/transfer_record.h"
#include "frame/message_catalogue.h"
#include "frame/settings.h"
#include "frame/work_directory.h"
#include "platform/file_descriptor.h"

namespace qx {
namespace {

// The system's own directories: deleting below them deserves a warning.
bool InSystemDirectory(const std::string& path) {
  static const char* const kSystem[] = {"/bin/", "/boot/", "/dev/", "/etc/", "/lib",
                                        "/proc/", "/sbin/", "/sys/", "/usr/", "/var/"};
  for (const char* prefix : kSystem) {
    const std::string p = prefix;
    if (path.compare(0, p.size(), p) != 0) continue;
    if (p != "/lib") return true;
    const std::size_t slash = path.find('/', 1);  // /lib, /lib32, /lib64, /libx32 ...
    if (slash != std::string::npos) return true;
  }
  return false;
}

bool SmellsOfSystem(const std::string& path) {
  if (InSystemDirectory(path + "/")) return true;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return false;
  const bool system = InSystemDirectory(std::string(real) + "/");
  std::free(real);
  return system;
}

std::string WithoutTrailingSlash(const std::string& directory) {
  std::string parent = directory;
  while (!parent.empty() && parent.back() == '/') parent.pop_back();
  return parent;
}

void SaveTargetPath(FileOpDoors& doors, const std::string& target) {
  doors.settings.targetPath = target;
  if (doors.settings.autoSave && doors.profile)
    SaveSetting(doors.settings, *doors.profile, "TargetPath");
}

// Copies one entry of a directory being moved to another file system: files
// through TransferFile, links as links, directories with their contents.
int CopyEntry(const std::string& from, const std::string& to);

int CopyTree(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return errno;
  if (mkdir(to.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  DIR* dir = opendir(from.c_str());
  if (!dir) return errno;
  int result = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    result = CopyEntry(from + "/" + name, to + "/" + name);
    if (result != 0) break;
  }
  closedir(dir);
  if (result != 0) return result;
  if (chown(to.c_str(), st.st_uid, st.st_gid) != 0) (void)chown(to.c_str(), -1, st.st_gid);
  chmod(to.c_str(), st.st_mode & 07777);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, to.c_str(), times, 0);
  return 0;
}

int CopyEntry(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return CopyTree(from, to);
  if (S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    const ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
    if (n < 0) return errno;
    target[n] = '\0';
    unlink(to.c_str());
    return symlink(target, to.c_str()) == 0 ? 0 : errno;
  }
  const int result = TransferFile(TransferMode::Copy, from, to);
  return result < 0 ? EIO : result;
}

// The copied tree reaches the disk before the original is wiped.
int FlushFileSystemOf(const std::string& path) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  return syncfs(fd.get()) == 0 ? 0 : errno;
}

// Where `path` is: its device and inode; 0 or errno.
int Identify(const std::string& path, struct stat& st) {
  return lstat(path.c_str(), &st) == 0 ? 0 : errno;
}

// A directory moved to another file system: copied whole into a directory
// made for it and flushed, then the original wiped and removed. A copy that
// fails is taken away again. Each stage is recorded, so that the next start
// undoes a copy cut short or finishes a removal: never two half trees.
void MoveAcross(FileOpDoors& doors, WindowId owner, const std::string& from,
                const std::string& to) {
  DirectoryMoveRecord record(from, to);
  struct stat made, source;
  int result = mkdir(to.c_str(), 0700) == 0 ? Identify(to, made) : errno;
  if (result != 0) {
    Tell(doors.desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{result});
    return;
  }
  record.copying(made.st_dev, made.st_ino);
  result = CopyTree(from, to);
  if (result == 0) result = FlushFileSystemOf(to);
  if (result == 0) result = Identify(from, source);
  if (result != 0) {
    WipeDirectory(to);
    rmdir(to.c_str());
    Tell(doors.desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{result});
    return;
  }
  record.removing(source.st_dev, source.st_ino);
  DeleteTreeCacheOf(to);
  const PointerGuard wiping(doors.desktop, Pointer::Wait);
  WipeDirectory(from, &doors.desktop);
  if (const int error = DirectoryOp(DirOperation::Remove, "/", from); error != 0)
    Tell(doors.desktop, owner, msg::kDirectoryNotRemoved, from, SystemError{error});
}

// Applies a directory change the command decided on; a beep when the
// directory cannot be entered.
bool ChangeInto(FileOpDoors& doors, OperationOutcome& out, const std::string& base,
                const std::string& directory) {
  std::string full;
  if (DirectoryOp(DirOperation::Change, base, directory, &full) != 0) {
    Sound(doors.desktop, Tone::Refused);
    return false;
  }
  out.currentDirectory = full;
  out.rescanDirectories = true;
  out.rescanFiles = true;
  return true;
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
  const std::string parent = WithoutTrailingSlash(request.currentDirectory);
  const std::string full = parent + "/" + name;
  if (SmellsOfSystem(full)) {
    Sound(desktop, Tone::Alarm);
    Tell(desktop, owner, msg::kSystemDirectory, parent, name);
  }
  out.rescanDirectories = true;
  if (IsWorkDirectoryName(name) || OutsideWorkDirectory(full) != full) {
    Tell(desktop, owner, msg::kWhyRemoveThat);
    return out;
  }
  if (name == "." || name == ".." || name == "/") {
    Tell(desktop, owner, msg::kIDontThinkSo);
    return out;
  }
  const Answer wipe = Tell(desktop, owner, msg::kWipeDirectory, parent, name);
  if (wipe != Answer::Yes && wipe != Answer::No) return {};
  if (wipe == Answer::Yes) {
    const PointerGuard wiping(desktop, Pointer::Wait);
    WipeDirectory(full, &desktop);
    DeleteTreeCacheOf(full);
  }
  if (const int error = DirectoryOp(DirOperation::Remove, "/", full); error != 0)
    Tell(desktop, owner, msg::kDirectoryStays, parent, name, SystemError{error});
  return out;
}

OperationOutcome MoveDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  if (request.highlighted.empty()) {
    ShowNoTarget(doors.desktop, owner);
    return out;
  }
  const std::string from = ResolvePath(request.currentDirectory, request.highlighted);
  std::string to = from;
  if (!SelectPath(doors, owner, to, true, request) || to.empty() || to == from) {
    Sound(doors.desktop, Tone::Empty);
    return out;
  }
  out.rescanDirectories = true;
  const PointerGuard busy(doors.desktop, Pointer::Busy);
  const int renamed = rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (renamed == 0) {
    DeleteTreeCacheOf(from);
    DeleteTreeCacheOf(to);
  } else if (renamed == EXDEV) {
    MoveAcross(doors, owner, from, to);
  } else {
    // Only another file system calls for a copy: any other failure (a
    // directory into itself, no permission) would fail or recurse the same way.
    Tell(doors.desktop, owner, msg::kDirectoryMoveFailed, from, to, SystemError{renamed});
  }
  return out;
}

OperationOutcome MakeDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  std::string name;
  if (!doors.dialogs.askString(owner, msg::kNewDirectoryPrompt, name) ||
      name.empty())
    return out;
  out.rescanDirectories = EnsureDirectory(doors.desktop, owner, name, false,
                                          request.currentDirectory) == kDirectoryReady;
  return out;
}

OperationOutcome TreeCommand(FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
  OperationOutcome out;
  const std::string chosen = doors.dialogs.chooseFromTree(owner, request.currentDirectory);
  if (!chosen.empty()) ChangeInto(doors, out, request.currentDirectory, chosen);
  return out;
}

OperationOutcome SetTargetPath(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
  std::string chosen = doors.settings.targetPath;
  if (!SelectPath(doors, owner, chosen, false, request)) return out;
  doors.settings.targetPath = chosen;
  if (chosen != request.targetDirectory) out.targetDirectory = chosen;
  return out;
}

OperationOutcome SwapTargetCurrent(FileOpDoors& doors, const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
  const std::string& current = request.currentField;
  if (request.targetDirectory.empty() || request.targetDirectory == current) return out;
  if (!ChangeInto(doors, out, current, request.targetDirectory)) return out;
  out.targetDirectory = current;
  SaveTargetPath(doors, current);
  return out;
}

OperationOutcome CurrentToTarget(FileOpDoors& doors, const OperationRequest& request) {
  OperationOutcome out;
  out.restoreFocus = true;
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
  ChangeInto(doors, out, request.currentField, request.targetDirectory);
  return out;
}

}  // namespace qx
