#pragma once
// The directory tree of a mounted file system: every directory on it as an
// indented line, depth first, the subdirectories of each in the order of the
// master window's lists, read from the mount's tree cache when one is kept.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Deeper levels keep this indentation.
inline constexpr std::size_t kMaxTreeIndent = 5120;

// Whether a directory named `name` is left out of the tree, with everything
// below it: names starting with "." and QX's work directories, "Z$" exactly.
bool LeftOutOfTree(std::string_view name);

// A walk of the tree as another thread sees it: how far it got, and the
// request to stop it.
struct TreeWalk {
  std::atomic<std::size_t> directories{0};  // lines found so far
  std::atomic<bool> cancel{false};          // set by the watcher
  std::atomic<bool> stopped{false};         // set by the walk when it gave up on `cancel`
};

// The tree lines below `root` (not its own line): each directory's full path
// after two blanks per level, its line before those of its subdirectories.
// The walk stays on root's file system (a mount point inside is listed but
// not entered) and never follows a symbolic link; a directory that cannot be
// read shows no subdirectories. With a `walk`, it counts its lines there and
// ends early, with the lines found so far, once its cancel is set.
std::vector<std::string> ScanTree(const std::string& root, TreeWalk* walk = nullptr);

// The tree of the file system mounted at `root`: the root line (the mount
// point itself) and the lines below it. With `saveTrees`, the lines come from
// the mount's cache file when there is one; otherwise they are scanned and the
// cache written for next time (not after a cancelled walk). A root that is no
// mount point is always scanned: nothing would tell its cache that it went stale.
std::vector<std::string> BuildTree(const std::string& root, bool saveTrees,
                                   TreeWalk* walk = nullptr);

// The line a tree shows for `directory`, which lies `level` levels below the root.
std::string TreeLine(const std::string& directory, std::size_t level);

// Puts a directory QX has just made, and any level above it the mount's
// cache lacks, into that cache at its place in the order, so that the tree
// is not walked again for it. A directory the tree leaves out changes nothing;
// a cache that cannot be brought up to date is deleted.
void AddToTreeCache(const std::string& directory);

// The directory a tree line names: the line without its leading blanks and tabs.
std::string TreeLineDirectory(std::string_view line);

// The first line that contains `text`, case ignored; -1 when none does.
int FindTreeLine(const std::vector<std::string>& lines, std::string_view text);

// The drives a tree can be shown of: the mount points behind the master
// window's drive list, in its order, each once.
std::vector<std::string> TreeDrives(const std::string& home);

}  // namespace qx
