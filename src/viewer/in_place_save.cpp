#include "viewer/in_place_save.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "frame/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {

namespace {

namespace fs = std::filesystem;

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : "/";
}

// Copies all of `in` into `out`: in the kernel where it can, else through a buffer.
bool CopyAll(int in, int out) {
  loff_t from = 0;
  for (;;) {
    const ssize_t n = copy_file_range(in, &from, out, nullptr, 1 << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (from != 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
      return false;
    break;
  }
  std::string buffer(1 << 20, '\0');
  for (off_t at = 0;;) {
    const ssize_t n = pread(in, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!WriteAll(out, std::string_view(buffer.data(), std::size_t(n)))) return false;
    at += n;
  }
}

bool MakePrivateDirectory(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return !ec && chmod(dir.c_str(), 0700) == 0;
}

}  // namespace

std::string BackupDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string base =
      state && *state == '/' ? std::string(state) : HomeDirectory() + "/.local/state";
  return base + "/qx/backup";
}

std::string BackupPath(const std::string& directory, const std::string& path) {
  std::string name = path;
  for (char& c : name)
    if (c == '/') c = '%';
  // A name too long for the file system keeps its end, which names the file.
  if (name.size() > NAME_MAX) name = "..." + name.substr(name.size() - (NAME_MAX - 3));
  return directory + "/" + name;
}

SaveResult SaveInPlace(const std::string& path, std::string_view bytes, bool append,
                       const std::string& backupDirectory) {
  const UniqueFd file(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    if (errno != ENOENT) return {SaveOutcome::CannotOpen, {}};
    // Nothing to keep: the new file is made whole or not at all.
    return {WriteFileAtomic(path, bytes) ? SaveOutcome::Saved : SaveOutcome::CannotOpen, {}};
  }
  // Only a regular file is written, and not one marked read-only for everyone,
  // even by the superuser.
  struct stat st {};
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
    return {SaveOutcome::CannotOpen, {}};

  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  const std::string backup = BackupPath(backupDirectory, ec ? path : real.string());
  if (!MakePrivateDirectory(backupDirectory)) return {SaveOutcome::NoBackup, backup};
  RemoveLeftOverTemporaries(backup);
  if (!WriteFileAtomicWith(backup, [&](int out) { return CopyAll(file.get(), out); }))
    return {SaveOutcome::NoBackup, backup};

  const off_t start = append ? st.st_size : 0;
  const bool written = lseek(file.get(), start, SEEK_SET) == start && WriteAll(file.get(), bytes) &&
                       (append || ftruncate(file.get(), off_t(bytes.size())) == 0) &&
                       fsync(file.get()) == 0;
  if (!written) return {SaveOutcome::WriteFailed, backup};
  unlink(backup.c_str());
  return {SaveOutcome::Saved, {}};
}

}  // namespace qx
