/*
 * Carries out single directory operations: change into, make, make every level, remove and wipe,
 * each path resolved against a base first. A successful make or remove keeps the mount's tree
 * cache in step, adding the new directory or deleting the cache file whose name TreeCacheFile
 * builds from the mount point. Wiping recurses through directory descriptors, leaves alone any
 * directory on another file system, and keeps only the first failure. A static map, filled by each
 * successful change, remembers the last directory visited on each mount point as MountPointOf
 * finds it.
 */
#include "filemgr/directory_op.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "filemgr/dir_tree.h"
#include "filemgr/mount_identity.h"
#include "frame/file_search.h"
#include "frame/user_directories.h"
#include "platform/file_descriptor.h"

namespace qx {
namespace {

// Keeps the first entry that could not be deleted, with the reason.
void NoteFailure(WipeFailure* failure, const std::string& path) {
  // errno is read at call time, so callers must call this right after the failing call.
  if (failure && failure->path.empty()) *failure = {path, errno};
}

void WipeAt(int dirfd, const std::string& path, const MountIdentity& mount, Desktop* desktop,
            bool& quitSeen, WipeFailure* failure) {
  // closedir closes its descriptor, so a duplicate is read and the caller's dirfd stays usable for
  // the *at calls.
  DIR* dir = fdopendir(dup(dirfd));
  if (!dir) return NoteFailure(failure, path);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = false;
    const auto id = IdentityAt(dirfd, name.c_str(), isDirectory);
    // An entry without an identity is skipped without a note.
    if (!id) continue;
    if (!isDirectory) {
      if (unlinkat(dirfd, name.c_str(), 0) != 0) NoteFailure(failure, path + "/" + name);
      continue;
    }
    if (!(*id == mount)) {  // another file system mounted here: not ours to empty
      errno = EBUSY;
      NoteFailure(failure, path + "/" + name);
      continue;
    }
    // pumpMessages keeps the desktop responsive during a long wipe; a quit seen meanwhile is only
    // remembered.
    if (desktop && desktop->pumpMessages()) quitSeen = true;
    const UniqueFd sub(
        openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.valid()) WipeAt(sub.get(), path + "/" + name, mount, desktop, quitSeen, failure);
    // The directory is removed after its contents; anything left in it makes the removal fail, and
    // that failure is noted.
    if (unlinkat(dirfd, name.c_str(), AT_REMOVEDIR) != 0) NoteFailure(failure, path + "/" + name);
  }
  closedir(dir);
}

// `path` with "." and ".." taken away by its words, as a shell's `cd` does,
// so that ".." after a link goes back where the link was.
std::string Lexical(const std::string& path) {
  // "/a/b/../c/" becomes "/a/c/" and then "/a/c"; "/" itself stays.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

int MakeAllLevels(const std::string& path) {
  int result = 0;
  // "/a/b/c" makes "/a", "/a/b" and "/a/b/c" in turn. Only the last mkdir's result is returned, so
  // an EEXIST on an existing upper level is forgotten.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash);
    result = mkdir(level.c_str(), 0777) == 0 ? 0 : errno;
    if (slash == std::string::npos) return result;
  }
}

int ChangeTo(const std::string& path, std::string* changedTo) {
  struct stat st;
  // stat follows links, so a link to a directory can be entered.
  if (stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Entering needs search permission, not just a directory.
  if (access(path.c_str(), X_OK) != 0) return errno;
  const std::string full = LogicalDirectory(path);
  RememberVisited(full);
  if (changedTo) *changedTo = full;
  return 0;
}

// A function-local static keeps one map for the process, made on first use.
std::map<std::string, std::string>& VisitedByMount() {
  static std::map<std::string, std::string> visited;
  return visited;
}

}  // namespace

std::string CanonicalPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  // A path realpath cannot resolve comes back unchanged.
  if (!real) return path;
  std::string result = real;
  std::free(real);
  return result;
}

std::string LogicalDirectory(const std::string& path) {
  const std::string lexical = Lexical(path);
  // The lexical form is kept when it is absolute and exists, so a path through a link stays as
  // typed; otherwise the real path is used.
  return !lexical.empty() && lexical[0] == '/' && IsDirectory(lexical) ? lexical
                                                                      : CanonicalPath(path);
}

std::string ParentDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/a" gives "/"; a name without a slash gives ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsDirectoryItself(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string LastName(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  // A path of slashes only, or an empty one, comes back as it is.
  if (end == std::string::npos) return path;
  const std::size_t slash = path.rfind('/', end);
  // "/a/b//" gives "b". For "abc", slash is npos, and the unsigned wrap makes the substring start
  // at 0 with the whole length.
  return path.substr(slash + 1, end - slash);
}

std::string ResolvePath(const std::string& base, const std::string& path) {
  std::string full = ExpandHome(path);
  // Relative input is joined to the base after ~ expansion: base "/home" and "x/" give "/home/x".
  if (full.empty() || full[0] != '/') full = InDirectory(base, full);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

std::string InDirectory(const std::string& directory, const std::string& name) {
  // The root is special-cased so a child of it reads "/name", not "//name".
  return (directory == "/" ? "" : directory) + "/" + name;
}

int DirectoryOp(DirOperation operation, const std::string& base, const std::string& path,
                std::string* changedTo, Desktop* desktop) {
  // -1 is no errno; callers test for it separately.
  if (path.empty()) return -1;
  const std::string full = ResolvePath(base, path);
  if (full.size() > kMaxDirectoryPath) return ENAMETOOLONG;
  int result = 0;
  switch (operation) {
    case DirOperation::Change:
      return ChangeTo(full, changedTo);
    case DirOperation::Make:
      result = mkdir(full.c_str(), 0777) == 0 ? 0 : errno;
      break;
    case DirOperation::Remove:
      result = rmdir(full.c_str()) == 0 ? 0 : errno;
      break;
    case DirOperation::MakeAllLevels:
      result = MakeAllLevels(full);
      break;
    case DirOperation::Wipe:
      // A wipe returns here and leaves the tree cache unchanged.
      return WipeDirectory(full, desktop);
  }
  // A failure leaves the cache as it is.
  if (result != 0) return result;
  // A made directory joins the tree cache; a removed one means walking again.
  if (operation == DirOperation::Remove)
    DeleteTreeCacheOf(full);
  else
    AddToTreeCache(full);
  return result;
}

int WipeDirectory(const std::string& directory, Desktop* desktop, WipeFailure* failure) {
  if (directory.empty()) return -1;
  const UniqueFd dir(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // O_NOFOLLOW makes a link to a directory fail here, so a wipe never follows one.
  if (!dir.valid()) return -1;
  bool isDirectory = false;
  // The identity of the directory itself marks the file system the wipe may not leave.
  const auto mount = IdentityAt(dir.get(), "", isDirectory);
  if (!mount) return -1;
  bool quitSeen = false;
  WipeAt(dir.get(), directory, *mount, desktop, quitSeen, failure);
  // quitSeen can only be set when a desktop was passed, so desktop is non-null here.
  if (quitSeen) desktop->requestQuit();
  return 0;
}

std::string MountPointOf(const std::string& path) {
  std::string at = CanonicalPath(path);
  const auto mount = IdentityOf(at);
  // A path with no identity is taken to lie on the root's mount.
  if (!mount) return "/";
  // Climbs while the parent has the same identity: with a mount at "/home", "/home/u/x" stops at
  // "/home".
  while (at != "/") {
    const std::string parent = ParentDirectory(at);
    const auto above = IdentityOf(parent);
    if (!above || !(*above == *mount)) break;
    at = parent;
  }
  return at;
}

std::string LastVisitedDirectory(const std::string& mountPoint) {
  const auto& visited = VisitedByMount();
  const auto found = visited.find(mountPoint);
  // A remembered directory that is gone falls back to the mount point.
  if (found != visited.end() && IsDirectory(found->second)) return found->second;
  return mountPoint;
}

void RememberVisited(const std::string& directory) {
  VisitedByMount()[MountPointOf(directory)] = directory;
}

std::string TreeCacheFile(const std::string& mountPoint) {
  std::string name = "QXTREE.";
  // "/" becomes "%2F" and "%" becomes "%25", so different mount points give different names:
  // "/mnt/usb" gives "QXTREE.%2Fmnt%2Fusb".
  for (const char c : mountPoint) {
    if (c == '/')
      name += "%2F";
    else if (c == '%')
      name += "%25";
    else
      name += c;
  }
  const std::string cache = UserCacheDirectory();
  // With no user cache directory the name is empty.
  return cache.empty() ? std::string() : cache + "/" + name;
}

void DeleteTreeCacheOf(const std::string& path) {
  std::string existing = path;
  while (existing != "/" && access(existing.c_str(), F_OK) != 0) existing = ParentDirectory(existing);
  // A missing cache file makes unlink fail, which is ignored.
  unlink(TreeCacheFile(MountPointOf(existing)).c_str());
}

}  // namespace qx
