#include "frame/work_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "frame/delete_files.h"
#include "frame/file_search.h"
#include "frame/messages.h"
#include "frame/user_directories.h"
#include "platform/exit_routines.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkDirName = "Z$";
constexpr const char* kExitRoutineName = "RemoveWorkDirectory";

std::string WorkDirName(const std::string& start) {
  std::string base = start;
  if (access(start.c_str(), W_OK) != 0) {
    base = UserCacheDirectory();
    std::error_code ec;
    fs::create_directories(base, ec);
  }
  return base == "/" ? "/Z$" : base + "/" + kWorkDirName;
}

bool IsRealDirectory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes everything inside `dir` without following links; what cannot be
// removed stays and makes the final removal fail.
void EmptyTree(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code rc;
    fs::remove_all(it->path(), rc);
  }
}

std::string RetryQuestion() {
  return "Couldn't remove working directory \"%s\"\rAnother process may have a file open in "
         "the working directory or may be using the working directory as its \"current\" "
         "directory, or some program you ran may have done something nasty like made "
         "directories under QX's.\r\rShould I try to remove it again?";
}

}  // namespace

// Never destroyed: removal runs from the exit routines, after static
// destructors may have begun.
WorkDirectory& TheWorkDirectory() {
  static auto* workDir = new WorkDirectory;
  return *workDir;
}

bool PrepareWorkDirectory(Desktop& desktop, bool haveArchivers, bool runningAsShell,
                          WorkDirRefusal onRefusal, const std::string& startDirectory) {
  WorkDirectory& wd = TheWorkDirectory();
  wd.startDirectory = startDirectory.empty() ? CurrentDirectory() : startDirectory;
  wd.name = haveArchivers ? WorkDirName(wd.startDirectory) : std::string();
  if (!wd.name.empty() && mkdir(wd.name.c_str(), 0700) != 0) {
    bool reuse = runningAsShell ||
                 ShowMessage(desktop, {Buttons::YesNo, Icon::None}, kDesktopWindow,
                             "Work directory \"%s\" exists.  Use?",
                             wd.name.c_str()) == Answer::Yes;
    // Something that is not a directory (a link above all) is never emptied:
    // that would delete files somewhere else.
    if (!reuse || !IsRealDirectory(wd.name)) {
      wd.name.clear();
      if (onRefusal == WorkDirRefusal::KeepRunning) return false;
      std::exit(1);
    }
    DeleteMatching(wd.name + "/*");
  }
  AddExitRoutine(kExitRoutineName, [&desktop] { RemoveWorkDirectory(desktop); });
  return true;
}

void RemoveWorkDirectory(Desktop& desktop) {
  RemoveExitRoutine(kExitRoutineName);
  WorkDirectory& wd = TheWorkDirectory();
  std::error_code ec;
  if (!wd.startDirectory.empty()) fs::current_path(wd.startDirectory, ec);
  if (wd.name.empty()) return;
  if (IsRealDirectory(wd.name)) EmptyTree(wd.name);
  // Ending by a signal, nobody is there to answer, and the desktop belongs to
  // the main thread.
  while (rmdir(wd.name.c_str()) != 0 && errno != ENOENT && !EndingBySignal()) {
    desktop.tone(100, 100);
    if (ShowMessage(desktop, {Buttons::YesNo, Icon::Warning}, kDesktopWindow,
                    RetryQuestion().c_str(), wd.name.c_str()) != Answer::Yes)
      break;
    EmptyTree(wd.name);
  }
  wd.name.clear();
}

std::string OutsideWorkDirectory(const std::string& path) {
  const std::string marker = std::string("/") + kWorkDirName;
  for (std::size_t pos = path.find(marker); pos != std::string::npos;
       pos = path.find(marker, pos + 1)) {
    std::size_t end = pos + marker.size();
    if (end == path.size() || path[end] == '/') return pos == 0 ? "/" : path.substr(0, pos);
  }
  return path;
}

bool IsWorkDirectoryName(const std::string& name) { return name == kWorkDirName; }

}  // namespace qx
