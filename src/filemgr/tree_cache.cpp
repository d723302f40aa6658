#include "filemgr/tree_cache.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "filemgr/directory_op.h"
#include "frame/atomic_file.h"

namespace qx {
namespace {

// The first line of a cache: which file system it was read from (its device
// and file system id), so that another one mounted at the same place later,
// a swapped removable disk, is read afresh instead of shown from the cache.
// Tree lines begin with blanks; this line does not. It also names the
// order of the lines, so that a cache of an older order is read afresh.
std::string FileSystemStamp(const std::string& mountPoint) {
  struct stat st;
  struct statfs fs;
  if (stat(mountPoint.c_str(), &st) != 0 || statfs(mountPoint.c_str(), &fs) != 0) return {};
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "sorted tree of file system %llx %x:%x",
                static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned>(fs.f_fsid.__val[0]),
                static_cast<unsigned>(fs.f_fsid.__val[1]));
  return stamp;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTreeCache(const std::string& mountPoint) {
  std::ifstream in(TreeCacheFile(mountPoint), std::ios::binary);
  std::string stamp;
  if (!std::getline(in, stamp) || stamp != FileSystemStamp(mountPoint)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  return lines;
}

bool WriteTreeCache(const std::string& mountPoint, const std::vector<std::string>& lines) {
  std::string content = FileSystemStamp(mountPoint);
  if (content.empty()) return false;
  content.push_back('\n');
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) return false;
    content.append(line).push_back('\n');
  }
  const std::string file = TreeCacheFile(mountPoint);
  if (file.empty()) return false;
  // The cache is a file of QX's own: a link in its place goes, never written through.
  struct stat st;
  if (lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(file.c_str());
  return WriteFileAtomic(file, content);
}

}  // namespace qx
