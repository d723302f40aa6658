#include "filemgr/dir_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "filemgr/directory_op.h"
#include "filemgr/drive_list.h"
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

// The subdirectories of `dirfd` the tree shows, in the order they are read.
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
  return names;
}

struct TreeScan {
  MountIdentity mount;
  std::vector<std::string> lines;
};

void ScanLevel(TreeScan& scan, int dirfd, const std::string& path, std::size_t indent) {
  const std::string prefix = path == "/" ? std::string() : path;
  for (const std::string& name : ShownSubdirectories(dirfd)) {
    std::string child = prefix + "/" + name;
    scan.lines.push_back(std::string(indent, ' ') + child);
    const UniqueFd sub(openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub.valid()) continue;
    bool isDirectory = false;
    const auto id = IdentityAt(sub.get(), "", isDirectory);
    if (id && *id == scan.mount)
      ScanLevel(scan, sub.get(), child, std::min(indent + 2, kMaxTreeIndent));
  }
}

}  // namespace

bool LeftOutOfTree(std::string_view name) { return name.starts_with('.') || name == "Z$"; }

std::vector<std::string> ScanTree(const std::string& root) {
  TreeScan scan;
  const UniqueFd top(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool isDirectory = false;
  const auto id = top.valid() ? IdentityAt(top.get(), "", isDirectory) : std::nullopt;
  if (!id) return {};
  scan.mount = *id;
  ScanLevel(scan, top.get(), root, 2);
  return std::move(scan.lines);
}

std::vector<std::string> BuildTree(const std::string& root, bool saveTrees) {
  const bool cached = saveTrees && MountPointOf(root) == root;
  std::optional<std::vector<std::string>> lines;
  if (cached) lines = ReadTreeCache(root);
  if (!lines) {
    lines = ScanTree(root);
    if (cached) WriteTreeCache(root, *lines);
  }
  lines->insert(lines->begin(), root);
  return std::move(*lines);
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
