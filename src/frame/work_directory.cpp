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
#include "platform/ended_process.h"
#include "platform/exit_routines.h"
#include "platform/file_descriptor.h"
#include "platform/instance_guard.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkDirName = "Z$";
constexpr const char* kExitRoutineName = "RemoveWorkDirectory";
constexpr const char* kLockName = "instance.lock";

// The instance directory this process has claimed, and the descriptor that
// holds its lock: the claim lasts exactly as long as the directory.
struct InstanceClaim {
  std::string path;
  UniqueFd lock = UniqueFd();
};

InstanceClaim& TheClaim() {
  static auto* claim = new InstanceClaim;
  return *claim;
}

// Makes `path` private and holds a lock in it until the work directory is
// removed; false when it is not ours alone or another running instance holds it.
bool ClaimInstanceDirectory(const std::string& path) {
  InstanceClaim& held = TheClaim();
  if (path == held.path) return true;
  MakePrivateDirectory(path);
  if (!IsPrivateDirectory(path)) return false;
  const std::string lock = path + "/" + kLockName;
  UniqueFd fd(open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.valid() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  held = {path, std::move(fd)};
  return true;
}

// Removes the claimed instance directory's lock and the directory itself
// (when empty), then lets the claim go.
void ReleaseInstanceDirectory() {
  InstanceClaim& held = TheClaim();
  if (held.path.empty()) return;
  unlink((held.path + "/" + kLockName).c_str());
  rmdir(held.path.c_str());
  held = InstanceClaim();
}

// Removes the instance directories "<display>.<pid>" that instances killed
// before their clean-up left behind.
void RemoveEndedInstanceDirectories(const std::string& qxDir) {
  const std::string prefix = DisplayKey() + ".";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(qxDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && IsEndedProcessId(std::string_view(name).substr(prefix.size())))
      RemoveDirectoryTree(entry.path().string());
  }
}

// "$XDG_CACHE_HOME/qx/<display>/Z$", or "<display>.<pid>" while another
// instance on the display (one of secure group mode, which runs without the
// single-instance guard) holds the first: one per running instance, in a
// directory only this user can use, never among the user's own files.
// `claimed` is false when no private place could be had.
std::string ClaimWorkDirName(bool& claimed) {
  const std::string qxDir = UserCacheDirectory();
  claimed = false;
  if (qxDir.empty()) return {};
  RemoveEndedInstanceDirectories(qxDir);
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

// Says which of QX's directories were not the user's own, and what stands in.
void TellReplacedDirectories(Desktop& desktop) {
  UserCacheDirectory();
  UserStateDirectory();
  for (const ReplacedDirectory& replaced : TakeReplacedDirectories()) {
    if (replaced.usedInstead.empty())
      Tell(desktop, kDesktopWindow, msg::kNoPrivateDirectory, replaced.refused);
    else
      Tell(desktop, kDesktopWindow, msg::kDirectoryNotPrivate, replaced.refused,
           replaced.usedInstead);
  }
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
  TellReplacedDirectories(desktop);
  WorkDirectory& wd = TheWorkDirectory();
  wd.startDirectory = startDirectory.empty() ? CurrentDirectory() : startDirectory;
  bool claimed = false;
  wd.name = haveArchivers ? ClaimWorkDirName(claimed) : std::string();
  if (haveArchivers) {
    const bool made = claimed && MakePrivateDirectory(wd.name) == MadeDirectory::Made;
    if (!made && !MayReuse(desktop, wd.name, runningAsShell && claimed, claimed)) {
      ReleaseInstanceDirectory();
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
  ReleaseInstanceDirectory();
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
