#include "frame/work_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "platform/exit_routines.h"
#include "platform/instance_guard.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkDirName = "Z$";
constexpr const char* kExitRoutineName = "RemoveWorkDirectory";
constexpr const char* kLockName = "instance.lock";

std::string Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

// Makes `path` private and holds a lock in it for the rest of the process's
// life; false when it is not ours alone or another running instance holds it.
// The lock is kept across calls, so the same process may claim it again.
bool ClaimInstanceDirectory(const std::string& path) {
  static std::string held;
  if (path == held) return true;
  MakePrivateDirectory(path);
  if (!IsPrivateDirectory(path)) return false;
  const std::string lock = path + "/" + kLockName;
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  held = path;  // the descriptor stays open: the lock ends with the process
  return true;
}

// "$XDG_CACHE_HOME/qx/<display>/Z$", or "<display>.<pid>" while another
// instance on the display (one of secure group mode, which runs without the
// single-instance guard) holds the first: one per running instance, in a
// directory only this user can use, never among the user's own files.
// `claimed` is false when no private place could be had.
std::string ClaimWorkDirName(bool& claimed) {
  const std::string qxDir = UserCacheDirectory();
  std::error_code ec;
  fs::create_directories(Parent(qxDir), ec);
  MakePrivateDirectory(qxDir);
  const std::string shared = qxDir + "/" + DisplayKey();
  for (const std::string& instanceDir : {shared, shared + "." + std::to_string(getpid())})
    if ((claimed = ClaimInstanceDirectory(instanceDir))) return instanceDir + "/" + kWorkDirName;
  return shared + "/" + kWorkDirName;
}

// Asks whether to reuse a left-over work directory of our own; one that is
// not ours alone, or in a place not claimed for this instance, is never used.
bool MayReuse(Desktop& desktop, const std::string& name, bool runningAsShell, bool claimed) {
  if (!claimed || !IsPrivateDirectory(name)) {
    Tell(desktop, kDesktopWindow, msg::kWorkDirNotPrivate, name);
    return false;
  }
  return runningAsShell ||
         Tell(desktop, kDesktopWindow, msg::kWorkDirExists, name) == Answer::Yes;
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
  bool claimed = false;
  wd.name = haveArchivers ? ClaimWorkDirName(claimed) : std::string();
  if (haveArchivers) {
    const bool made = claimed && MakePrivateDirectory(wd.name) == MadeDirectory::Made;
    if (!made && !MayReuse(desktop, wd.name, runningAsShell && claimed, claimed)) {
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
    Sound(desktop, Tone::Refused);
    if (Tell(desktop, kDesktopWindow, msg::kWorkDirNotRemoved, wd.name) != Answer::Yes)
      break;
  }
  unlink((Parent(wd.name) + "/" + kLockName).c_str());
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
