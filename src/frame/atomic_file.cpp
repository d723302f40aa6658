#include "frame/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

#include "platform/ended_process.h"
#include "platform/write_all.h"

namespace qx {

namespace {

namespace fs = std::filesystem;

// Named temporaries are ".qxtmp.<pid>.<six letters>.~qx": the fixed start and
// end keep every user file out of the pattern, and the process id tells a
// left-over one (its writer is gone) from one being written.
constexpr std::string_view kTemporaryStart = ".qxtmp.";
constexpr std::string_view kTemporaryEnd = ".~qx";
constexpr std::size_t kRandomLength = 6;

// Gives the new file the mode of the one it replaces, and its owner and group
// as far as we may: both when privileged, else the group when we belong to
// it. The mode comes last, as a change of owner clears the set-id bits. A file
// that replaces none keeps the mode it was made with.
bool TakeOverAttributes(int fd, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return true;
  static_cast<void>(fchown(fd, st.st_uid, st.st_gid) == 0 || fchown(fd, -1, st.st_gid) == 0);
  return fchmod(fd, st.st_mode & 07777) == 0;
}

// Makes the rename itself durable; a failure here does not undo the save.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string TemporaryName(const fs::path& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::mt19937 random{std::random_device{}()};
  std::string letters(kRandomLength, 'x');
  for (char& c : letters) c = kLetters[random() % (sizeof kLetters - 1)];
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name(kTemporaryStart);
  name.append(std::to_string(getpid())).append(".").append(letters).append(kTemporaryEnd);
  return (dir / name).string();
}

// Names the complete unnamed file `fd`, for as long as the rename takes.
std::string NameUnnamed(int fd, const fs::path& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(target);
    if (LinkUnnamed(fd, name)) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// A new file in `dir` that has no name, or failing that a named temporary;
// `name` tells which. It is made with `mode` less the umask.
int CreateTemporary(const fs::path& target, mode_t mode, std::string& name) {
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  name.clear();
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(target);
    const int named = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (named >= 0 || errno != EEXIST) return named;
  }
  return -1;
}

// Whether `entry` is one of our temporaries whose writer is gone.
bool IsLeftOver(std::string_view entry) {
  if (!entry.starts_with(kTemporaryStart) || !entry.ends_with(kTemporaryEnd)) return false;
  entry.remove_prefix(kTemporaryStart.size());
  entry.remove_suffix(kTemporaryEnd.size());
  const std::size_t dot = entry.find('.');
  return dot != std::string_view::npos && entry.size() - dot - 1 == kRandomLength &&
         IsEndedProcessId(entry.substr(0, dot));
}

}  // namespace

bool LinkUnnamed(int fd, const std::string& name) { return LinkUnnamedAt(fd, AT_FDCWD, name); }

bool LinkUnnamedAt(int fd, int dir, const std::string& name) {
  // An unprivileged process is refused the link by descriptor (ENOENT) every
  // time: once /proc has served instead, later links go there at once.
  static std::atomic<bool> refusedByDescriptor{false};
  const bool tryDescriptor = !refusedByDescriptor.load(std::memory_order_relaxed);
  if (tryDescriptor) {
    if (linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  if (tryDescriptor) refusedByDescriptor.store(true, std::memory_order_relaxed);
  return true;
}

std::string WriteTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const auto target = fs::weakly_canonical(path, ec);
  return ec ? path : target.string();
}

bool WriteFileAtomicWith(const std::string& path, const std::function<bool(int fd)>& fill,
                         mode_t newFileMode) {
  const fs::path target = WriteTarget(path);
  std::string name;
  const int fd = CreateTemporary(target, newFileMode, name);
  if (fd < 0) return false;
  bool done = TakeOverAttributes(fd, target) && fill(fd) && fsync(fd) == 0;
  if (done && name.empty()) {
    name = NameUnnamed(fd, target);
    done = !name.empty();
  }
  done = close(fd) == 0 && done;
  if (!done || rename(name.c_str(), target.c_str()) != 0) {
    const int error = errno;  // the caller says why; the clean-up must not change it
    if (!name.empty()) unlink(name.c_str());
    errno = error;
    return false;
  }
  SyncDirectory(target.has_parent_path() ? target.parent_path().string() : ".");
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view content) {
  return WriteFileAtomicWith(path, [content](int fd) { return WriteAll(fd, content); });
}

void RemoveLeftOverTemporaries(const std::string& path) {
  const fs::path target = WriteTarget(path);
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing)) {
    if (IsLeftOver(entry->d_name)) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace qx
