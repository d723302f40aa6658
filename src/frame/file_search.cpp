#include "frame/file_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "frame/user_directories.h"

namespace qx {

namespace {

// A longer directory is skipped: cutting it would name another directory.
constexpr std::size_t kMaxDirectoryLength = 1024;

// An environment variable's value; nothing when unset or empty.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> SplitPathList(std::string_view list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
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
    if (path.back() != '/') path += '/';
    path += name;
    if (PathExists(path)) return path;
  }
  return std::nullopt;
}

std::string JoinToCurrentDirectory(const std::string& name) {
  std::string directory = CurrentDirectory();
  if (directory.empty()) return name;
  if (directory.back() != '/') directory += '/';
  return directory + name;
}

}  // namespace

std::string CurrentDirectory() {
  std::error_code ec;
  std::string directory = std::filesystem::current_path(ec).string();
  return ec ? std::string() : directory;
}

std::optional<std::string> FindOnEnvPath(const char* variable, const std::string& name) {
  const char* value = std::getenv(variable);
  if (!value) return std::nullopt;
  return FindInDirectories(SplitPathList(value), name);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExpandHome(const std::string& name) {
  const std::optional<std::string> home = Env("HOME");
  if (!home || name.empty() || name[0] != '~') return name;
  if (name.size() == 1 || name[1] == '/') return *home + name.substr(1);
  return name;
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  for (const std::string& directory : SplitPathList(path)) {
    const std::string candidate = directory + "/" + name;
    if (IsRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return FindOnEnvPath("PATH", name);
}

std::string ProgramDirectory() {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::vector<std::string> QxFileDirectories() {
  std::vector<std::string> directories{UserConfigDirectory()};
  const std::string programDirectory = ProgramDirectory();
  if (!programDirectory.empty()) directories.push_back(programDirectory + "/" + QX_DATADIR_REL);
  for (const std::string& data :
       SplitPathList(Env("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share")))
    directories.push_back(data + "/qx");
  return directories;
}

std::optional<std::string> LocateFile(const std::string& written) {
  const std::string name = ExpandHome(written);
  if (PathExists(name))
    return name.find('/') != std::string::npos ? name : JoinToCurrentDirectory(name);
  for (const char* variable : {"PATH", "DPATH", "XPATH"})
    if (auto found = FindOnEnvPath(variable, name)) return found;
  return FindInDirectories(QxFileDirectories(), name);
}

std::string QxFileLocation(const std::string& name) {
  if (auto found = LocateFile(name)) return *found;
  if (const char* dpath = std::getenv("DPATH")) {
    std::string directory(dpath, std::strcspn(dpath, ":"));
    if (!directory.empty()) {
      if (directory.back() == '/') directory.pop_back();
      return directory + "/" + name;
    }
  }
  const std::string directory = UserConfigDirectory();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  return directory + "/" + name;
}

}  // namespace qx
