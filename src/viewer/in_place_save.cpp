#include "viewer/in_place_save.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "frame/atomic_file.h"
#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {

namespace {

namespace fs = std::filesystem;

// A piece of a save: big enough to cost little, small enough that the windows
// are let through often.
constexpr std::size_t kPiece = 8 << 20;

// Copies all of `in` into `out` piece by piece, in the kernel where it can,
// else through a buffer; false on an error or when `step` stops it.
bool CopyAll(int in, int out, const std::function<bool(std::size_t)>& step, bool& stopped) {
  std::string buffer;
  bool inKernel = true;
  for (loff_t from = 0;;) {
    ssize_t n;
    if (inKernel) {
      loff_t at = from;
      n = copy_file_range(in, &at, out, nullptr, kPiece, 0);
      if (n < 0 && from == 0 &&
          (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      buffer.resize(kPiece);
      n = pread(in, buffer.data(), buffer.size(), from);
      if (n > 0 && !WriteAll(out, std::string_view(buffer.data(), std::size_t(n)))) return false;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    from += n;
    if (!step(std::size_t(from))) {
      stopped = true;
      return false;
    }
  }
}

// Writes `bytes` at the descriptor's offset piece by piece.
bool WriteInPieces(int fd, std::string_view bytes, const std::function<bool(std::size_t)>& step,
                   bool& stopped) {
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    if (!WriteAll(fd, bytes.substr(at, kPiece))) return false;
    if (!step(std::min(bytes.size(), at + kPiece))) {
      stopped = true;
      return false;
    }
  }
  return true;
}

// Puts the backup's contents back into the file.
bool Restore(int file, const std::string& backup) {
  const UniqueFd old(open(backup.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  bool stopped = false;
  return old.valid() && fstat(old.get(), &st) == 0 && lseek(file, 0, SEEK_SET) == 0 &&
         CopyAll(old.get(), file, [](std::size_t) { return true; }, stopped) &&
         ftruncate(file, st.st_size) == 0 && fsync(file) == 0;
}

// The backup path of `path` (its real name where it has one); `copy` 0 is the
// plain one, others are numbered.
std::string NumberedBackup(const std::string& directory, const std::string& path, int copy) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  const std::string plain = BackupPath(directory, ec ? path : real.string());
  return copy == 0 ? plain : plain + "." + std::to_string(copy);
}

constexpr int kBackupNumbers = 10;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string BackupDirectory() {
  const std::string state = UserStateDirectory();
  return state.empty() ? std::string() : state + "/backup";
}

std::optional<std::string> LeftOverBackup(const std::string& directory, const std::string& path) {
  for (int copy = 0; copy < kBackupNumbers; ++copy)
    if (const std::string backup = NumberedBackup(directory, path, copy); Exists(backup))
      return backup;
  return std::nullopt;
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
                       const std::string& backupDirectory, const SaveStep& step) {
  const auto going = [&](std::size_t done, std::size_t total) { return !step || step(done, total); };
  const UniqueFd file(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    if (errno != ENOENT) return {SaveOutcome::CannotOpen, {}};
    // Nothing to keep: the new file is made whole or not at all.
    bool stopped = false;
    // A new document gets the mode the user's umask gives a new file.
    const bool made = WriteFileAtomicWith(
        path,
        [&](int out) {
          return WriteInPieces(out, bytes,
                               [&](std::size_t done) { return going(done, bytes.size()); },
                               stopped);
        },
        0666);
    if (stopped) return {SaveOutcome::Cancelled, {}};
    if (made) return {SaveOutcome::Saved, {}};
    const bool full = errno == ENOSPC || errno == EDQUOT;
    return {full ? SaveOutcome::DiskFull : SaveOutcome::CannotOpen, {}, errno};
  }
  // Only a regular file is written, and not one marked read-only for everyone,
  // even by the superuser.
  struct stat st {};
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
    return {SaveOutcome::CannotOpen, {}};

  // A backup an interrupted save left stays: it may hold the only whole text.
  int copy = 0;
  while (copy < kBackupNumbers - 1 && Exists(NumberedBackup(backupDirectory, path, copy))) ++copy;
  const std::string backup = NumberedBackup(backupDirectory, path, copy);
  if (Exists(backup)) return {SaveOutcome::NoBackup, backup, EEXIST};
  if (!EnsurePrivateDirectory(backupDirectory)) return {SaveOutcome::NoBackup, backup, errno};
  RemoveLeftOverTemporaries(backup);
  const std::size_t total = std::size_t(st.st_size) + bytes.size();
  bool stopped = false;
  const bool backedUp = WriteFileAtomicWith(backup, [&](int out) {
    return CopyAll(file.get(), out, [&](std::size_t done) { return going(done, total); }, stopped);
  });
  if (stopped) return {SaveOutcome::Cancelled, {}};
  if (!backedUp) return {SaveOutcome::NoBackup, backup, errno};

  const off_t start = append ? st.st_size : 0;
  const bool written =
      lseek(file.get(), start, SEEK_SET) == start &&
      WriteInPieces(file.get(), bytes,
                    [&](std::size_t done) { return going(std::size_t(st.st_size) + done, total); },
                    stopped) &&
      (append || ftruncate(file.get(), off_t(bytes.size())) == 0) && fsync(file.get()) == 0;
  if (stopped && Restore(file.get(), backup)) {
    unlink(backup.c_str());
    return {SaveOutcome::Cancelled, {}};
  }
  if (!written) {
    const int error = errno;
    if (!stopped && Restore(file.get(), backup)) {
      unlink(backup.c_str());
      return {SaveOutcome::PutBack, {}, error};
    }
    return {SaveOutcome::WriteFailed, backup, error};
  }
  unlink(backup.c_str());
  return {SaveOutcome::Saved, {}};
}

}  // namespace qx
