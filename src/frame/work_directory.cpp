#include "frame/work_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "frame/file_search.h"
#include "frame/messages.h"
#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "platform/exit_routines.h"
#include "platform/instance_guard.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkDirName = "Z$";
constexpr const char* kExitRoutineName = "RemoveWorkDirectory";

// "$XDG_CACHE_HOME/qx/<display>/Z$": one per running instance, in a directory
// only this user can use, never among the user's own files.
std::string WorkDirName() { return UserCacheDirectory() + "/" + DisplayKey() + "/" + kWorkDirName; }

std::string Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

// Makes the work directory's parents; false unless its own parent is private.
bool MakeParents(const std::string& workDir) {
  const std::string instanceDir = Parent(workDir);
  const std::string qxDir = Parent(instanceDir);
  std::error_code ec;
  fs::create_directories(Parent(qxDir), ec);
  MakePrivateDirectory(qxDir);
  MakePrivateDirectory(instanceDir);
  return IsPrivateDirectory(instanceDir);
}

// Asks whether to reuse a left-over work directory of our own; one that is
// not ours alone is never used.
bool MayReuse(Desktop& desktop, const std::string& name, bool runningAsShell) {
  if (!IsPrivateDirectory(name)) {
    ShowMessage(desktop, {Buttons::Enter, Icon::Error}, kDesktopWindow,
                "Work directory \"%s\" is not a directory that only you can use; "
                "it will not be used.",
                name.c_str());
    return false;
  }
  return runningAsShell ||
         ShowMessage(desktop, {Buttons::YesNo, Icon::None}, kDesktopWindow,
                     "Work directory \"%s\" exists.  Use?", name.c_str()) == Answer::Yes;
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
  wd.name = haveArchivers ? WorkDirName() : std::string();
  if (!wd.name.empty()) {
    const bool made = MakeParents(wd.name) && MakePrivateDirectory(wd.name) == MadeDirectory::Made;
    if (!made && !MayReuse(desktop, wd.name, runningAsShell)) {
      wd.name.clear();
      if (onRefusal == WorkDirRefusal::KeepRunning) return false;
      std::exit(1);
    }
    DeleteFilesIn(wd.name);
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
  // Ending by a signal, nobody is there to answer, and the desktop belongs to
  // the main thread.
  while (!RemoveDirectoryTree(wd.name) && !EndingBySignal()) {
    desktop.tone(100, 100);
    if (ShowMessage(desktop, {Buttons::YesNo, Icon::Warning}, kDesktopWindow,
                    RetryQuestion().c_str(), wd.name.c_str()) != Answer::Yes)
      break;
  }
  rmdir(Parent(wd.name).c_str());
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
