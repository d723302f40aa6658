#pragma once
// Moving a file or directory to the desktop's trash and bringing it back.
// The entry is renamed into the trash of its own file system
// (trash_directory.h), after its ".trashinfo" has reserved the name, so the
// desktop's other file managers and `gio trash` list and restore it too.
#include <string>

#include "filemgr/trash_directory.h"

namespace qx {

// An entry QX moved to the trash: enough to put it back.
struct TrashedItem {
  std::string original;  // its full path before
  TrashPlace place;      // the trash that holds it, opened and checked again to restore
  std::string name;      // its name in "files"; "info" holds NAME.trashinfo
};

enum class TrashResult {
  Trashed,
  NoTrash,  // its file system has no trash directory the user may use
  InTrash,  // it lies in the trash already
  HoldsTrash,  // a directory the trash lies in (or the trash itself)
  Failed,   // the trash is there but the entry could not go (no permission, a mount point)
};

struct TrashOutcome {
  TrashResult result = TrashResult::Failed;
  int error = 0;  // the errno of NoTrash and Failed
  TrashedItem item;
};

// Moves the entry at the full path `path` (a link as the link) to its trash;
// a directory's size is added to the trash's "directorysizes".
TrashOutcome MoveToTrash(const std::string& path);

enum class RestoreResult {
  Restored,
  NameTaken,  // a file of that name is in the way: nothing is overwritten
  Gone,       // the trash no longer holds it (emptied, or restored elsewhere)
  Failed,
};

struct RestoreOutcome {
  RestoreResult result = RestoreResult::Failed;
  int error = 0;  // the errno of Failed
};

// Puts `item` back where it was and removes its .trashinfo (and its line in
// "directorysizes"). An entry of the same name in the trash that another
// program trashed from elsewhere counts as gone. The trash is reached
// through its directories opened afresh, and refused (EPERM) when it is no
// longer the user's own.
RestoreOutcome RestoreFromTrash(const TrashedItem& item);

}  // namespace qx
