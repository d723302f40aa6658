/*
 * Keeps one list run's output in a file descriptor. It starts as a memfd and falls back to an
 * O_TMPFILE file in the given directory. `write` appends and moves the data to such a file when it
 * passes the memory limit. `read`, `head`, `saveAs` and `copyTo` go through it in 1 MiB pieces
 * with pread. Once `broken_` is set, nothing more is written or read until `clear` succeeds.
 */
#include "archiver/list_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/write_all.h"

namespace qx {

namespace {

// The size of each read buffer, 1 MiB.
constexpr std::size_t kPiece = std::size_t{1} << 20;

UniqueFd MakeFileIn(const std::string& dir) {
  // O_TMPFILE makes a file with no name that goes away with its last descriptor.
  return UniqueFd(open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

}  // namespace

ListOutput::ListOutput(const std::string& fileDir, std::size_t memoryLimit)
    : fileDir_(fileDir),
      memoryLimit_(memoryLimit),
      fd_(memfd_create("qx-list-output", MFD_CLOEXEC)) {
  inMemory_ = fd_.valid();
  // If this fails too, fd_ stays invalid and valid() reports it.
  if (!inMemory_) fd_ = MakeFileIn(fileDir_);
}

bool ListOutput::moveToFile() {
  UniqueFd file = MakeFileIn(fileDir_);
  if (!file.valid() || !copyTo(file.get())) return false;
  fd_ = std::move(file);  // the memory file goes with its last descriptor
  inMemory_ = false;
  return true;
}

bool ListOutput::write(std::string_view piece) {
  // The move happens once, on the write that crosses the limit. With a 64 MiB limit, 63 MiB held
  // and a 2 MiB piece, the output moves before the piece is written. `!broken_` keeps a failed
  // move from being tried again.
  if (inMemory_ && size_ + piece.size() > memoryLimit_ && !broken_ && !moveToFile()) {
    // The output is lost in any case: the memory it held goes back.
    static_cast<void>(ftruncate(fd_.get(), 0));
    broken_ = true;
  }
  if (broken_ || !WriteAll(fd_.get(), piece)) {
    broken_ = true;
    return false;
  }
  size_ += piece.size();
  return true;
}

void ListOutput::clear() {
  // Only a successful truncate and seek make the output usable again. A file stays a file; it does
  // not go back to memory.
  broken_ = ftruncate(fd_.get(), 0) != 0 || lseek(fd_.get(), 0, SEEK_SET) != 0;
  size_ = 0;
}

bool ListOutput::read(const std::function<bool(std::string_view)>& take) const {
  if (broken_ || !fd_.valid()) return false;
  const std::unique_ptr<char[]> buffer(new char[kPiece]);
  // Reading stops at size_, not at the file's end. A short file returns false.
  for (off_t at = 0; static_cast<std::size_t>(at) < size_;) {
    const ssize_t n = pread(fd_.get(), buffer.get(), kPiece, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A stop asked for by `take` still counts as a successful read.
    if (!take(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) return true;
    at += n;
  }
  return true;
}

std::string ListOutput::head(std::size_t limit) const {
  std::string text;
  read([&](std::string_view piece) {
    // Each piece is cut to the bytes still missing. For a limit of 0, the first piece adds nothing
    // and the read stops.
    text += piece.substr(0, limit - text.size());
    return text.size() < limit;
  });
  return text;
}

bool ListOutput::saveAs(const std::string& path) const {
  const UniqueFd out(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  return out.valid() && copyTo(out.get());
}

bool ListOutput::copyTo(int fd) const {
  bool written = true;
  const bool read = this->read([&](std::string_view piece) {
    written = WriteAll(fd, piece);
    return written;
  });
  // The read succeeds even when `take` stops it early, so a write failure shows only through
  // `written`.
  return read && written;
}

bool ListOutput::loadFrom(const std::string& path) {
  const UniqueFd in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return false;
  // An unreadable path leaves the output as it was. After this point, a failure leaves part of the
  // file's contents behind. Pieces go through write, so the memory limit applies here too.
  clear();
  const std::unique_ptr<char[]> buffer(new char[kPiece]);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.get(), kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) return false;
  }
}

}  // namespace qx
