#include "viewer/viewer_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>

#include "frame/atomic_file.h"
#include "frame/messages.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

constexpr MessageKind kReadWarning{Buttons::Enter, Icon::Warning};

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
// otherwise replace a file we may not change), readable too when appending
// (its present contents are written again) and, even for the superuser, not
// marked read-only for everyone; a new one needs a writable directory.
bool CanWrite(const std::string& path, bool append) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0))
    return false;
  const int fd = open(path.c_str(), (append ? O_RDWR : O_WRONLY) | O_CLOEXEC);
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
  std::size_t taken = 0;
  for (;;) {
    const auto chunk = ReadAt(file.get(), taken, kReadChunk);
    if (!chunk) {
      ShowMessage(desktop, kReadWarning, owner, "Read error.");
      return kIoFailed;
    }
    if (chunk->empty()) break;
    const std::size_t fits = std::min(chunk->size(), limit - taken);
    out.append(*chunk, 0, fits);
    taken += fits;
    if (fits < chunk->size()) {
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
  if (!CanWrite(target, append)) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                "Unable to open file \"%s\" for output.", path.c_str());
    return kIoCannotOpen;
  }
  std::string content;
  if (append) {
    // A file that is not there yet has nothing to keep.
    if (const UniqueFd old = OpenForReading(target); old.valid()) {
      struct stat st {};
      auto present = fstat(old.get(), &st) == 0 ? ReadAt(old.get(), 0, st.st_size) : std::nullopt;
      if (!present) {
        ShowMessage(desktop, {Buttons::Enter, Icon::None}, owner, "Write error");
        return kIoFailed;
      }
      content = std::move(*present);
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
