#pragma once
// Where the desktop's trash of a file is, as the file managers of the
// desktop agree: the home trash ($XDG_DATA_HOME/Trash) for a file on the
// file system of the home trash, else a trash at the top of the file's own
// file system, ".Trash/$uid" below a shared sticky ".Trash" or ".Trash-$uid".
// Each has its "files" and "info" directories, made when first needed.
#include <string>
#include <vector>

#include "platform/file_descriptor.h"

namespace qx {

enum class TrashKind { Home, SharedTop, OwnTop };

// A trash directory that may take a file.
struct TrashPlace {
  TrashKind kind;
  std::string path;          // the trash directory
  std::string topDirectory;  // the mount point a top trash lies in; empty for the home trash
};

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that is unset or not absolute.
std::string HomeTrashPath();

// The trash directories for the entry at the full path `path`, to be tried
// in turn: the home trash when it lies on the entry's file system, else the
// top trashes of that file system (the shared one only where ".Trash" is
// root's sticky directory and no link).
std::vector<TrashPlace> TrashPlacesFor(const std::string& path);

// A trash directory opened for use, with its "files" and "info".
struct OpenTrash {
  TrashPlace place;
  std::string realPath;  // the trash directory with every link resolved
  UniqueFd directory;
  UniqueFd files;
  UniqueFd info;
};

enum class TrashOpening { MakeMissing, ExistingOnly };

// Opens the trash at `place`, making it (mode 0700) and its "files" and
// "info" where missing and asked to. A top trash is refused (EPERM) when it
// is a link, not the user's own or open to others, or below a ".Trash" that
// is not root's sticky directory. False with `error` set (an errno) when it
// cannot be used.
bool OpenTrashAt(const TrashPlace& place, OpenTrash& trash, int& error,
                 TrashOpening make = TrashOpening::MakeMissing);

}  // namespace qx
