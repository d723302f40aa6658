#include "viewer/viewer_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>

#include "frame/messages.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

constexpr MessageKind kReadWarning{Buttons::Enter, Icon::Warning};

// `path` opened for reading when it is a regular file; none otherwise. Only a
// regular file is read: a directory gives nothing, and a pipe or a device would
// block or never end. O_NONBLOCK keeps a pipe's open from waiting for a
// writer; on a regular file it changes nothing.
UniqueFd OpenRegularFile(const std::string& path, struct stat& st) {
  UniqueFd file = OpenForReading(path);
  if (file.valid() && (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))) return UniqueFd();
  return file;
}

}  // namespace

bool CanReadFile(const std::string& path) {
  struct stat st {};
  return OpenRegularFile(path, st).valid();
}

int ReadViewerFile(Desktop& desktop, WindowId owner, const std::string& path, bool quiet,
                   std::string& out, bool& quitSeen, std::size_t limit) {
  quitSeen = false;
  struct stat st {};
  const UniqueFd file = OpenRegularFile(path, st);
  if (!file.valid()) {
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
                    std::string_view bytes, bool append, const SaveStep& step) {
  const SaveResult result = SaveInPlace(path, bytes, append, BackupDirectory(), step);
  switch (result.outcome) {
    case SaveOutcome::Saved: return kIoDone;
    case SaveOutcome::Cancelled: return kIoCancelled;
    case SaveOutcome::CannotOpen:
      ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                  "Unable to open file \"%s\" for output.", path.c_str());
      return kIoCannotOpen;
    case SaveOutcome::NoBackup:
      ShowMessage(desktop, {Buttons::Enter, Icon::None}, owner,
                  "Write error\r\rNo backup copy could be made in \"%s\"; the file is as it was.",
                  BackupDirectory().c_str());
      return kIoFailed;
    case SaveOutcome::WriteFailed:
      ShowMessage(desktop, {Buttons::Enter, Icon::None}, owner,
                  "Write error\r\rThe file's old contents are in \"%s\".", result.backup.c_str());
      return kIoFailed;
  }
  return kIoFailed;
}

}  // namespace qx
