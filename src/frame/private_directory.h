#pragma once
// Directories only this user can use (the work directory and the contents
// windows' directories in it), made, emptied and removed without following a
// symbolic link anywhere below the name given.
#include <string>

namespace qx {

// True when `path` is a directory itself (not a link to one), owned by this
// user, that no one else may read, write or enter.
bool IsPrivateDirectory(const std::string& path);

enum class MadeDirectory { Made, Existed, Failed };
// Makes `path` with mode 0700. Existed means something is there already,
// whatever it is: check it with IsPrivateDirectory before using it.
MadeDirectory MakePrivateDirectory(const std::string& path);

// Makes sure `path` is a directory of this user's own, mode 0700, not a link:
// made (with its missing parents) when absent; one of ours that others may
// read or enter but not change is closed to them. False when something else
// is there: a link, another user's directory, one others may write to.
bool EnsurePrivateDirectory(const std::string& path);

// A new private directory with a name of its own ("qx-<uid>.XXXXXX") in
// $XDG_RUNTIME_DIR when that is ours alone, else in /tmp; empty when none
// could be made.
std::string MakeFreshPrivateDirectory();

// Deletes every entry of `path` that is not a directory (a link goes itself);
// subdirectories stay. Nothing happens unless `path` is a private directory.
void DeleteFilesIn(const std::string& path);

// Removes everything below `path`, depth first; links are removed, never
// entered. Nothing happens unless `path` is a private directory.
void EmptyDirectoryTree(const std::string& path);

// Empties `path` as above and removes it. True when it is gone (or was not
// there); a link in its place is never followed and counts as a failure.
bool RemoveDirectoryTree(const std::string& path);

}  // namespace qx
