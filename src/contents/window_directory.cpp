/*
 * Names each contents window's private directory from a process-wide counter, prepares it by
 * making it or by emptying a leftover private one, and removes the symbolic links in its tree or
 * the whole tree.
 */
#include "contents/window_directory.h"

#include <filesystem>
#include <vector>

#include "frame/private_directory.h"

namespace qx {

namespace {

constexpr int kMaxSkipped = 100;

long& WindowNumber() {
  static long number = 0;
  return number;
}

}  // namespace

std::string NextWindowDirectory(const std::string& workDir) {
  return workDir + "/Z$." + std::to_string(++WindowNumber());
}

bool PrepareWindowDirectory(const std::string& dir) {
  if (MakePrivateDirectory(dir) == MadeDirectory::Made) return true;
  // Something in the way that is not a private directory is left alone, and MakeWindowDirectory
  // moves on to the next number.
  if (!IsPrivateDirectory(dir)) return false;
  EmptyDirectoryTree(dir);
  return true;
}

std::string MakeWindowDirectory(const std::string& workDir) {
  if (workDir.empty()) return {};
  // Up to kMaxSkipped + 1 numbers are tried, and each try uses up its number, so a name that
  // failed once is not tried again.
  for (int tried = 0; tried <= kMaxSkipped; ++tried) {
    std::string dir = NextWindowDirectory(workDir);
    if (PrepareWindowDirectory(dir)) return dir;
  }
  return {};
}

void RemoveLinksBelow(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> links;
  std::error_code ec;
  // The walk enters no linked directory; the links go after it.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec))
    if (it->is_symlink(ec)) links.push_back(it->path());
  for (const fs::path& link : links) fs::remove(link, ec);
}

bool RemoveWindowDirectory(const std::string& dir) { return dir.empty() || RemoveDirectoryTree(dir); }

}  // namespace qx
