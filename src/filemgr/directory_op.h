#pragma once
// The directory routines under every directory command: change, make, remove,
// make all levels and wipe, with paths taken against a directory the caller
// names (never the process's current directory), the last visited directory
// of each mounted file system, and the tree cache that a change of the
// directory tree makes stale.
#include <string>

#include "platform/desktop.h"

namespace qx {

enum class DirOperation { Change, Make, Remove, MakeAllLevels, Wipe };

// Longest directory path accepted; a longer one is refused, not cut.
inline constexpr std::size_t kMaxDirectoryPath = 1025;

// `path` made absolute: "~" and "~/..." name the home directory, a path
// starting with "/" stays, anything else is joined to `base`. Trailing "/"
// are removed except from "/" itself.
std::string ResolvePath(const std::string& base, const std::string& path);

// The entry `name` of `directory`: one name taken as it is, "~" included.
std::string InDirectory(const std::string& directory, const std::string& name);

// Carries out `operation` on `path` (resolved against `base`). 0 on success,
// -1 for an empty path, else the errno of the failure (ENAMETOOLONG for a
// path over kMaxDirectoryPath). Change
// checks that the path is a directory that can be entered and puts its full
// path into `*changedTo` (and remembers it as its mount's last visited one);
// the caller adopts it as its current directory. Make, Remove and
// MakeAllLevels delete the stale tree cache of the mount. Wipe: WipeDirectory
// (the messages pumped with `desktop` when given).
int DirectoryOp(DirOperation operation, const std::string& base, const std::string& path,
                std::string* changedTo = nullptr, Desktop* desktop = nullptr);

// Deletes everything inside `directory`, depth first, hidden entries too. A
// symbolic link is removed, never followed, and no other mounted file system
// is entered (a mount point inside is left alone, so removing it fails later).
// Before each subdirectory the window messages waiting are handled through
// `desktop` (when given); a quit request met there is posted again for the
// caller. Failures are passed over, the first kept in `failure` when given;
// 0, or -1 when `directory` is empty or not a directory.
struct WipeFailure {
  std::string path;  // empty: nothing failed
  int error = 0;
};
int WipeDirectory(const std::string& directory, Desktop* desktop = nullptr,
                  WipeFailure* failure = nullptr);

// The full path a change into the directory `path` arrives at: the path
// with "." and ".." taken by their words, as a shell's `cd` does, so that
// ".." after entering a link goes back where the user came from; where that
// names no directory, the path with every link resolved.
std::string LogicalDirectory(const std::string& path);

// `path` with every link resolved; `path` itself where it cannot be.
std::string CanonicalPath(const std::string& path);

// The directory part of `path`: "/" for a name right below the root, "." for
// a path without "/".
std::string ParentDirectory(const std::string& path);

// Whether `path` is a directory (a link to one counts).
bool IsDirectory(const std::string& path);

// Whether `path` is a directory itself, not a link to one.
bool IsDirectoryItself(const std::string& path);

// The last name of `path`, final "/" left out; `path` itself when it is all "/".
std::string LastName(const std::string& path);

// The mount point of the file system holding `path` (an existing path).
std::string MountPointOf(const std::string& path);

// The directory last visited on the file system mounted at `mountPoint`
// (kept in memory for the process), or the mount point itself.
std::string LastVisitedDirectory(const std::string& mountPoint);
// Remembers `directory` as the last visited one of its mount.
void RememberVisited(const std::string& directory);

// The tree cache file of the file system mounted at `mountPoint`:
// "QXTREE.<mount point, "%" and "/" written as %25 and %2F>" in QX's cache
// directory ($XDG_CACHE_HOME/qx), e.g. "QXTREE.%2Fhome" for /home; empty
// when QX has no private cache directory.
std::string TreeCacheFile(const std::string& mountPoint);
// Deletes the tree cache of the mount holding `path`, so the tree is read
// afresh next time.
void DeleteTreeCacheOf(const std::string& path);

}  // namespace qx
