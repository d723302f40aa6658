#include "filemgr/dir_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "filemgr/directory_op.h"
#include "filemgr/drive_list.h"
#include "filemgr/list_order.h"
#include "filemgr/mount_identity.h"
#include "filemgr/tree_cache.h"
#include "frame/text_helpers.h"
#include "platform/file_descriptor.h"

namespace qx {
namespace {

bool IsSubdirectory(int dirfd, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
  struct stat st;
  return fstatat(dirfd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// The subdirectories of `dirfd` the tree shows, in the order of the lists.
// The names are read first, so that only one descriptor per level stays open
// while the levels below are walked.
std::vector<std::string> ShownSubdirectories(int dirfd) {
  std::vector<std::string> names;
  DIR* dir = fdopendir(dup(dirfd));
  if (!dir) return names;
  while (const dirent* entry = readdir(dir))
    if (!LeftOutOfTree(entry->d_name) && IsSubdirectory(dirfd, *entry))
      names.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end(), ListsBefore);
  return names;
}

struct TreeScan {
  MountIdentity mount;
  std::vector<std::string> lines;
  TreeWalk* walk;

  // Whether the walk is to end here; it then says so.
  bool cancelled() const {
    if (!walk || !walk->cancel.load(std::memory_order_relaxed)) return false;
    walk->stopped = true;
    return true;
  }
};

void ScanLevel(TreeScan& scan, int dirfd, const std::string& path, std::size_t level) {
  const std::string prefix = path == "/" ? std::string() : path;
  for (const std::string& name : ShownSubdirectories(dirfd)) {
    if (scan.cancelled()) return;
    std::string child = prefix + "/" + name;
    scan.lines.push_back(TreeLine(child, level));
    if (scan.walk) scan.walk->directories.store(scan.lines.size(), std::memory_order_relaxed);
    const UniqueFd sub(openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub.valid()) continue;
    bool isDirectory = false;
    const auto id = IdentityAt(sub.get(), "", isDirectory);
    if (id && *id == scan.mount)
      ScanLevel(scan, sub.get(), child, level + 1);
  }
}

}  // namespace

bool LeftOutOfTree(std::string_view name) { return name.starts_with('.') || name == "Z$"; }

std::string TreeLine(const std::string& directory, std::size_t level) {
  return std::string(std::min(2 * level, kMaxTreeIndent), ' ') + directory;
}

std::vector<std::string> ScanTree(const std::string& root, TreeWalk* walk) {
  TreeScan scan{{}, {}, walk};
  const UniqueFd top(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool isDirectory = false;
  const auto id = top.valid() ? IdentityAt(top.get(), "", isDirectory) : std::nullopt;
  if (!id) return {};
  scan.mount = *id;
  ScanLevel(scan, top.get(), root, 1);
  return std::move(scan.lines);
}

std::vector<std::string> BuildTree(const std::string& root, bool saveTrees, TreeWalk* walk) {
  const bool cached = saveTrees && MountPointOf(root) == root;
  std::optional<std::vector<std::string>> lines;
  if (cached) lines = ReadTreeCache(root);
  if (!lines) {
    lines = ScanTree(root, walk);
    if (cached && !(walk && walk->stopped)) WriteTreeCache(root, *lines);
  }
  lines->insert(lines->begin(), root);
  return std::move(*lines);
}

namespace {

// The levels of `directory` below `mount`, the one right below it first.
std::vector<std::string> LevelsBelow(const std::string& mount, std::string directory) {
  std::vector<std::string> levels;
  for (; directory != mount && directory != "/"; directory = ParentDirectory(directory))
    levels.insert(levels.begin(), directory);
  return levels;
}

// The end of the lines below the line at `at`: the next one indented no deeper.
std::size_t SubtreeEnd(const std::vector<std::string>& lines, std::size_t at) {
  const std::size_t indent = lines[at].find_first_not_of(' ');
  std::size_t end = at + 1;
  while (end < lines.size() && lines[end].find_first_not_of(' ') > indent) ++end;
  return end;
}

// Finds `directory` among the lines [from, to) at `level`, or puts it in its
// place there; the index of its line.
std::size_t FindOrInsert(std::vector<std::string>& lines, std::size_t from, std::size_t to,
                         const std::string& directory, std::size_t level) {
  std::size_t at = from;
  while (at < to) {
    const std::string shown = TreeLineDirectory(lines[at]);
    if (shown == directory) return at;
    if (ListsBefore(directory, shown)) break;
    at = SubtreeEnd(lines, at);
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TreeLine(directory, level));
  return at;
}

}  // namespace

void AddToTreeCache(const std::string& directory) {
  // The walk names directories by their real paths, never through a link.
  std::error_code failed;
  const std::string made = std::filesystem::canonical(directory, failed).string();
  if (failed) return DeleteTreeCacheOf(directory);
  const std::string mount = MountPointOf(made);
  std::optional<std::vector<std::string>> lines = ReadTreeCache(mount);
  if (!lines) return DeleteTreeCacheOf(mount);  // none, or one of another file system
  const std::vector<std::string> levels = LevelsBelow(mount, made);
  for (const std::string& level : levels)
    if (LeftOutOfTree(level.substr(level.rfind('/') + 1))) return;
  // Past the deepest indentation a line no longer tells its level.
  bool kept = 2 * levels.size() < kMaxTreeIndent;
  std::size_t from = 0, to = lines->size();
  for (std::size_t i = 0; kept && i < levels.size(); ++i) {
    const std::size_t at = FindOrInsert(*lines, from, to, levels[i], i + 1);
    from = at + 1;
    to = SubtreeEnd(*lines, at);
  }
  if (!kept || !WriteTreeCache(mount, *lines)) DeleteTreeCacheOf(mount);
}

std::string TreeLineDirectory(std::string_view line) {
  return std::string(line.substr(SkipChars(" \t", line)));
}

int FindTreeLine(const std::vector<std::string>& lines, std::string_view text) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (FindNoCase(lines[i], text)) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> TreeDrives(const std::string& home) {
  std::vector<std::string> drives;
  for (const std::string& drive : DriveList(home)) {
    std::string mount = MountPointOf(drive);
    if (std::find(drives.begin(), drives.end(), mount) == drives.end())
      drives.push_back(std::move(mount));
  }
  return drives;
}

}  // namespace qx
