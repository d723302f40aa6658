/*
 * Looks up names along colon-separated directory lists. SplitPathList breaks a list such as PATH
 * into directories, FindInDirectories returns the first joined path that stat reaches, and
 * FindProgramOnPath prefers an executable regular file before falling back to any entry.
 */
#include "platform/path_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qx {

namespace {

// A longer directory is skipped: cutting it would name another directory.
constexpr std::size_t kMaxDirectoryLength = 1024;

}  // namespace

std::vector<std::string> SplitPathList(std::string_view list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Example "a::b:": "a" is taken, the empty piece between the colons is skipped, then "b" is
  // taken; end is clamped to the size, so npos never has 1 added and the loop ends once start
  // passes the size.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) parts.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::optional<std::string> FindInDirectories(const std::vector<std::string>& directories,
                                             const std::string& name) {
  if (name.empty()) return std::nullopt;  // would find the directory itself
  for (const std::string& directory : directories) {
    if (directory.size() > kMaxDirectoryLength) continue;
    std::string path = directory;
    // The slash is added only when missing, so "/usr/bin/" and "/usr/bin" give the same path.
    if (path.back() != '/') path += '/';
    path += name;
    if (PathExists(path)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> FindOnEnvPath(const char* variable, const std::string& name) {
  const char* value = std::getenv(variable);
  if (!value) return std::nullopt;
  return FindInDirectories(SplitPathList(value), name);
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  for (const std::string& directory : SplitPathList(path)) {
    const std::string candidate = directory + "/" + name;
    if (IsRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // Reached only when no executable regular file matched, so the result can be a directory or a
  // file without execute permission.
  return FindOnEnvPath("PATH", name);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace qx
