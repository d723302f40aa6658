/*
 * Opens files for a viewer only when they are regular files, and moves bytes between disk and a
 * viewer, turning each failure into a message to the user and a ViewerIoResult. ReadViewerFile
 * copies the file chunk by chunk into a string, letting window messages through between chunks.
 * LoadViewerFile hands the open descriptor to a TextBuffer, which reads the rest itself.
 * WriteViewerFile leaves the writing to SaveInPlace and maps each of its outcomes to a message and
 * a result.
 */
#include "viewer/viewer_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>

#include "frame/message_catalogue.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

// `path` opened for reading when it is a regular file; none otherwise. Only a
// regular file is read: a directory gives nothing, and a pipe or a device would
// block or never end. O_NONBLOCK keeps a pipe's open from waiting for a
// writer; on a regular file it changes nothing.
UniqueFd OpenRegularFile(const std::string& path, struct stat& st) {
  UniqueFd file = OpenForReading(path);
  // An unopened file is returned as it is; one that fstat fails on or that is not regular is
  // dropped, and the empty UniqueFd stands for failure.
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
      Tell(desktop, owner, msg::kCantOpenFile, path);
    return kIoCannotOpen;
  }
  const off_t size = st.st_size;
  try {
    // Only as much as will be kept is reserved, so a file beyond `limit` does not ask for more
    // memory than the viewer can hold; reserve is the one step here that can throw bad_alloc.
    if (size > 0) out.reserve(out.size() + std::min<std::size_t>(size, limit));
  } catch (const std::bad_alloc&) {
    Tell(desktop, owner, msg::kOutOfMemory);
    return kIoNoMemory;
  }
  std::size_t taken = 0;
  for (;;) {
    // Each read starts at `taken`, the bytes kept so far; an empty chunk is the end of the file.
    const auto chunk = ReadAt(file.get(), taken, kReadChunk);
    if (!chunk) {
      Tell(desktop, owner, msg::kReadError);
      return kIoFailed;
    }
    if (chunk->empty()) break;
    // `taken` never exceeds `limit`, so the subtraction cannot wrap. With a limit of 100000, a
    // second full chunk of 51200 bytes keeps only 48800.
    const std::size_t fits = std::min(chunk->size(), limit - taken);
    out.append(*chunk, 0, fits);
    taken += fits;
    // A chunk only partly kept means the file goes on past the limit; the bytes already appended
    // stay in `out`.
    if (fits < chunk->size()) {
      Tell(desktop, owner, msg::kNotAllImported);
      return kIoRefused;
    }
    // A quit request ends the reading early but still gives kIoDone, with what was read so far in
    // `out`.
    if (desktop.pumpMessages()) {
      quitSeen = true;
      break;
    }
  }
  return kIoDone;
}

int LoadViewerFile(Desktop& desktop, WindowId owner, const std::string& path, bool quiet,
                   TextBuffer& buffer, std::function<void()> arrived, std::size_t limit) {
  struct stat st {};
  UniqueFd file = OpenRegularFile(path, st);
  if (!file.valid()) {
    if (!quiet) Tell(desktop, owner, msg::kCantOpenFile, path);
    return kIoCannotOpen;
  }
  // The buffer is given at most `limit` bytes to read; the file's own size is compared again below
  // to tell whether the whole file fits.
  const std::size_t size = std::min<std::size_t>(st.st_size, limit);
  switch (buffer.load(std::move(file), size, kFirstScreenBytes, std::move(arrived))) {
    case TextBuffer::LoadStart::NoMemory:
      Tell(desktop, owner, msg::kOutOfMemory);
      return kIoNoMemory;
    case TextBuffer::LoadStart::ReadFailed:
      Tell(desktop, owner, msg::kReadError);
      return kIoFailed;
    case TextBuffer::LoadStart::Loading:
    case TextBuffer::LoadStart::Done:
      break;
  }
  // Loading counts as success too: the rest of the file arrives later on the buffer's thread.
  if (std::size_t(st.st_size) <= limit) return kIoDone;
  Tell(desktop, owner, msg::kNotAllImported);
  return kIoRefused;
}

int WriteViewerFile(Desktop& desktop, WindowId owner, const std::string& path,
                    std::string_view bytes, bool append, const SaveStep& step) {
  const SaveResult result = SaveInPlace(path, bytes, append, BackupDirectory(), step);
  switch (result.outcome) {
    case SaveOutcome::Saved: return kIoDone;
    case SaveOutcome::Cancelled: return kIoCancelled;
    case SaveOutcome::CannotOpen:
      Tell(desktop, owner, msg::kCantOpenForOutput, path);
      return kIoCannotOpen;
    case SaveOutcome::DiskFull:
      Tell(desktop, owner, msg::kNewFileNotSaved, path, SystemError{result.error});
      return kIoFailed;
    case SaveOutcome::PutBack:
      Tell(desktop, owner, msg::kSaveFailedPutBack, path, SystemError{result.error});
      return kIoFailed;
    case SaveOutcome::NoBackup:
      Tell(desktop, owner, msg::kNoBackupMade, path, BackupDirectory(), SystemError{result.error});
      return kIoFailed;
    case SaveOutcome::WriteFailed:
      Tell(desktop, owner, msg::kWriteFailedBackupKept, path, SystemError{result.error},
           result.backup);
      return kIoFailed;
  }
  // Reached only for an outcome that none of the cases names.
  return kIoFailed;
}

}  // namespace qx
