#include "viewer/viewer_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "frame/atomic_file.h"
#include "frame/messages.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

constexpr MessageKind kReadWarning{Buttons::Enter, Icon::Warning};

// Reads everything from `fd` into `out`; false on a read error.
bool ReadRest(int fd, std::string& out) {
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(chunk, static_cast<std::size_t>(n));
  }
}

// The file a write goes to: the target of a symbolic link, so that the link stays.
std::string WriteTarget(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  const auto target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target.string();
}

// Whether the file could be opened for output: an existing file must be a
// regular file (a rename must never replace a pipe, device or directory, and
// opening a pipe would wait for a reader), writable by us (a rename would
// otherwise replace a file we may not change) and, even for the superuser, not
// marked read-only for everyone; a new one needs a writable directory.
bool CanWrite(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0))
    return false;
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  const std::filesystem::path p(path);
  const std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

int ReadViewerFile(Desktop& desktop, WindowId owner, const std::string& path, bool quiet,
                   std::string& out, bool& quitSeen, std::size_t limit) {
  quitSeen = false;
  // Only a regular file is read: a directory gives nothing, and a pipe or a
  // device would block or never end. O_NONBLOCK keeps a pipe's open from
  // waiting for a writer; on a regular file it changes nothing.
  const UniqueFd file = OpenForReading(path);
  struct stat st {};
  if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (!quiet)
      ShowMessage(desktop, kReadWarning, owner, "Can't open file \"%s\"", path.c_str());
    return kIoCannotOpen;
  }
  const off_t size = st.st_size;
  try {
    if (size > 0) out.reserve(out.size() + std::min<std::size_t>(size, limit));
  } catch (const std::bad_alloc&) {
    ShowOutOfMemory(desktop, Buttons::Enter, owner);
    return kIoNoMemory;
  }
  char chunk[kReadChunk];
  std::size_t taken = 0;
  for (;;) {
    const ssize_t n = read(file.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ShowMessage(desktop, kReadWarning, owner, "Read error.");
      return kIoFailed;
    }
    if (n == 0) break;
    const std::size_t fits = std::min<std::size_t>(n, limit - taken);
    out.append(chunk, fits);
    taken += fits;
    if (fits < static_cast<std::size_t>(n)) {
      ShowMessage(desktop, kReadWarning, owner, "Entire file not imported.");
      return kIoRefused;
    }
    if (desktop.pumpMessages()) {
      quitSeen = true;
      break;
    }
  }
  return kIoDone;
}

int WriteViewerFile(Desktop& desktop, WindowId owner, const std::string& path,
                    std::string_view bytes, bool append) {
  const std::string target = WriteTarget(path);
  if (!CanWrite(target)) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                "Unable to open file \"%s\" for output.", path.c_str());
    return kIoCannotOpen;
  }
  std::string content;
  if (append) {
    const UniqueFd old(open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (old.get() >= 0 && !ReadRest(old.get(), content)) {
      ShowMessage(desktop, {Buttons::Enter, Icon::None}, owner, "Write error");
      return kIoFailed;
    }
    content.append(bytes);
    bytes = content;
  }
  if (!WriteFileAtomic(target, bytes)) {
    ShowMessage(desktop, {Buttons::Enter, Icon::None}, owner, "Write error");
    return kIoFailed;
  }
  return kIoDone;
}

}  // namespace qx
