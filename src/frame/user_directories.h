#pragma once
// QX's own directories under the user's XDG base directories. The cache and
// state directories hold files QX writes and removes without asking (work
// directories, job output, tree caches, backups), so they are used only when
// they are the user's own alone; otherwise a fresh private directory stands in.
#include <string>
#include <vector>

namespace qx {

// $XDG_CONFIG_HOME/qx, or ~/.config/qx when that is unset or not absolute.
std::string UserConfigDirectory();

// $XDG_CACHE_HOME/qx (or ~/.cache/qx) once it is a private directory of this
// user (EnsurePrivateDirectory); else a fresh private directory, the same for
// the rest of the process and removed at its end.
std::string UserCacheDirectory();

// $XDG_STATE_HOME/qx (or ~/.local/state/qx) checked the same way; a fresh
// directory standing in stays, as it may hold the backup of a failed save.
std::string UserStateDirectory();

// A directory that could not be used, and the one used instead.
struct ReplacedDirectory {
  std::string refused;
  std::string usedInstead;  // empty when no private directory could be made
};

// The directories refused so far and not yet told: each comes back once.
std::vector<ReplacedDirectory> TakeReplacedDirectories();

}  // namespace qx
