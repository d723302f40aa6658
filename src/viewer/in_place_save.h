#pragma once
// Saving the user's own file: the file itself is written, so that it keeps its
// inode, owner, group, mode, ACLs, extended attributes and every hard link,
// and a file in a directory we may not change can be saved. A backup copy of
// the old contents is written and flushed first and removed after a complete
// write, so that after a crash either the file or its backup is whole. A
// failed write puts the old contents back. The backup an earlier save left
// behind is never written over: a save then backs up under another name.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

enum class SaveOutcome {
  Saved,
  CannotOpen,    // not a regular file we may read and write, or no new file can be made
  DiskFull,      // a new file found no room (or quota); nothing was made
  NoBackup,      // the backup copy could not be written; the file is untouched
  PutBack,       // the write failed; the old contents were written back over it
  WriteFailed,   // the file is partly written; its old contents are in the backup
  Cancelled,     // stopped by the user; the file is as it was
};

struct SaveResult {
  SaveOutcome outcome;
  std::string backup;  // with WriteFailed: where the old contents are
  int error = 0;       // with PutBack, WriteFailed and NoBackup: the system's reason
};

// The directory the backups go to: $XDG_STATE_HOME/qx/backup (or
// ~/.local/state/qx/backup), private to the user; empty when QX has no
// private state directory.
std::string BackupDirectory();

// The backup of `path` in `directory`: its name is the full path with each "/"
// as "%", so that it says which file it belongs to.
std::string BackupPath(const std::string& directory, const std::string& path);

// The backup an interrupted save of `path` left in `directory`, if any.
std::optional<std::string> LeftOverBackup(const std::string& directory, const std::string& path);

// Called between the pieces of a save with the bytes done of all there are
// (the backup copy and the text); false stops the save.
using SaveStep = std::function<bool(std::size_t done, std::size_t total)>;

// Writes `bytes` over the file `path`, or after its contents when `append`. A
// file that does not exist yet is made whole or not at all. A save stopped by
// `step` puts the old contents back.
SaveResult SaveInPlace(const std::string& path, std::string_view bytes, bool append,
                       const std::string& backupDirectory, const SaveStep& step = {});

}  // namespace qx
