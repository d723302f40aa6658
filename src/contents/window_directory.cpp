#include "contents/window_directory.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "frame/file_search.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

long& WindowNumber() {
  static long number = 0;
  return number;
}

void EmptyDirectory(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code rc;
    fs::remove_all(it->path(), rc);
  }
}

bool RemoveTree(const std::string& dir) {
  EmptyDirectory(dir);
  return rmdir(dir.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

std::string NextWindowDirectory(const std::string& workDir) {
  return workDir + "/Z$." + std::to_string(++WindowNumber());
}

bool PrepareWindowDirectory(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return false;
  EmptyDirectory(dir);
  return true;
}

bool RemoveWindowDirectory(const std::string& dir) {
  if (dir.empty() || RemoveTree(dir)) return true;
  // One retry, after stepping out when the process stands inside it.
  const std::string cwd = CurrentDirectory();
  if (cwd.empty() || cwd == dir || cwd.rfind(dir + "/", 0) == 0) {
    const std::string parent = fs::path(dir).parent_path().string();
    if (chdir(parent.c_str()) != 0) return false;
  }
  return RemoveTree(dir);
}

}  // namespace qx
