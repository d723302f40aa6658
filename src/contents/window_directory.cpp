#include "contents/window_directory.h"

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
  if (!IsPrivateDirectory(dir)) return false;
  EmptyDirectoryTree(dir);
  return true;
}

std::string MakeWindowDirectory(const std::string& workDir) {
  std::string dir = NextWindowDirectory(workDir);
  for (int skipped = 0; !PrepareWindowDirectory(dir) && skipped < kMaxSkipped; ++skipped)
    dir = NextWindowDirectory(workDir);
  return dir;
}

bool RemoveWindowDirectory(const std::string& dir) { return dir.empty() || RemoveDirectoryTree(dir); }

}  // namespace qx
