#include "frame/file_search.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/user_directories.h"
#include "platform/path_search.h"

namespace qx {

namespace {

// An environment variable's value; nothing when unset or empty.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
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

std::string ExpandHome(const std::string& name) {
  const std::optional<std::string> home = Env("HOME");
  if (!home || name.empty() || name[0] != '~') return name;
  if (name.size() == 1 || name[1] == '/') return *home + name.substr(1);
  return name;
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
