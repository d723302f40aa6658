#include "contents/window_directory.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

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

bool RemoveWindowDirectory(const std::string& dir) { return dir.empty() || RemoveTree(dir); }

}  // namespace qx
