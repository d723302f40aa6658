/*
 * Finds QX's own files and the names users give. LocateFile expands "~", accepts an absolute name
 * only if it exists, refuses relative names that contain a slash, and looks up bare names in
 * DPATH's absolute entries followed by QxFileDirectories, in that order. QxFileLocation uses what
 * LocateFile finds, or else picks a place for a new file. The other functions supply the current
 * directory, the program's directory and the exported share directory.
 */
#include "frame/file_search.h"

#include <cstdlib>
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

// The absolute elements of a ":"-separated list: an empty or relative one
// would mean the current directory, wherever QX happens to be started.
std::vector<std::string> AbsoluteDirectories(const std::string& list) {
  std::vector<std::string> directories;
  for (std::string& directory : SplitPathList(list))
    if (directory[0] == '/') directories.push_back(std::move(directory));
  return directories;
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
  // "~" gives the home directory and "~/x" gives home plus "/x". A form like "~name" is returned
  // unchanged.
  if (name.size() == 1 || name[1] == '/') return *home + name.substr(1);
  return name;
}

std::string ProgramDirectory() {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // The program's path comes from the /proc/self/exe link, so a failure to read it gives an empty
  // result.
  return ec ? std::string() : program.parent_path().string();
}

void ExportShareDirectory() {
  const std::string programDirectory = ProgramDirectory();
  if (programDirectory.empty()) return;
  ::setenv("QX_SHARE", (programDirectory + "/" + QX_DATADIR_REL).c_str(), 1);
}

std::vector<std::string> QxFileDirectories() {
  std::vector<std::string> directories{UserConfigDirectory()};
  const std::string programDirectory = ProgramDirectory();
  if (!programDirectory.empty()) directories.push_back(programDirectory + "/" + QX_DATADIR_REL);
  for (const std::string& data :
       AbsoluteDirectories(Env("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share")))
    directories.push_back(data + "/qx");
  return directories;
}

std::optional<std::string> LocateFile(const std::string& written) {
  const std::string name = ExpandHome(written);
  if (name.empty()) return std::nullopt;
  if (name[0] == '/') return PathExists(name) ? std::optional(name) : std::nullopt;
  if (name.find('/') != std::string::npos) return std::nullopt;
  // DPATH's entries come first, so a file there takes precedence over the QX directories.
  std::vector<std::string> directories = AbsoluteDirectories(Env("DPATH").value_or(""));
  for (std::string& directory : QxFileDirectories()) directories.push_back(std::move(directory));
  return FindInDirectories(directories, name);
}

std::string QxFileLocation(const std::string& name) {
  if (auto found = LocateFile(name)) return *found;
  const std::string dpath = Env("DPATH").value_or("");
  // If DPATH has no colon, the whole value is its first entry. For example, "/a/:/b" gives "/a/",
  // which is trimmed to "/a", yielding "/a/name".
  std::string directory = dpath.substr(0, dpath.find(':'));
  if (!directory.empty() && directory[0] == '/') {
    if (directory.back() == '/') directory.pop_back();
    return directory + "/" + name;
  }
  directory = UserConfigDirectory();
  std::error_code ec;
  // A failure to create the directory is ignored; the error_code keeps it from throwing.
  std::filesystem::create_directories(directory, ec);
  return directory + "/" + name;
}

}  // namespace qx
