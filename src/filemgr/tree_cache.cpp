#include "filemgr/tree_cache.h"

#include <filesystem>
#include <fstream>

#include "filemgr/directory_op.h"
#include "frame/atomic_file.h"
#include "frame/user_directories.h"

namespace qx {

std::optional<std::vector<std::string>> ReadTreeCache(const std::string& mountPoint) {
  std::ifstream in(TreeCacheFile(mountPoint), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  return lines;
}

bool WriteTreeCache(const std::string& mountPoint, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) return false;
    content.append(line).push_back('\n');
  }
  std::error_code ignored;
  std::filesystem::create_directories(UserCacheDirectory(), ignored);
  return WriteFileAtomic(TreeCacheFile(mountPoint), content);
}

}  // namespace qx
