/*
 * Opens files from an fopen-style mode string plus a sharing rule. The mode becomes open(2) flags,
 * and a non-blocking advisory flock enforces the sharing. The descriptor is then wrapped in a
 * stdio FILE whose buffer the Stream owns alongside it. Close releases both, and the destructor
 * and move assignment call it.
 */
#include "frame/open_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace qx {

namespace {

constexpr std::size_t kTextBuffer = 8192;
constexpr std::size_t kBinaryBuffer = 16384;

struct ParsedMode {
  int flags = 0;              // open(2) flags, without O_TRUNC
  bool truncate = false;      // done only once the lock is held
  const char* stdioMode = "";
  bool binary = false;
};

// Accepts one of r, w or a, with optional + and b at most once each in any order and an ignored
// trailing t; anything else fails. For example "w+" gives O_RDWR|O_CREAT, truncate set and stdio
// mode "r+", since ftruncate does the truncating rather than fdopen.
std::optional<ParsedMode> ParseMode(std::string_view mode) {
  if (!mode.empty() && mode.back() == 't') mode.remove_suffix(1);
  char access = 0;
  bool plus = false;
  bool binary = false;
  for (const char c : mode) {
    if ((c == 'r' || c == 'w' || c == 'a') && !access)
      access = c;
    else if (c == '+' && !plus)
      plus = true;
    else if (c == 'b' && !binary)
      binary = true;
    else
      return std::nullopt;
  }
  ParsedMode parsed;
  parsed.binary = binary;
  parsed.truncate = access == 'w';
  if (plus) {
    const bool append = access == 'a';
    // With +, even "r+" creates a missing file.
    parsed.flags = O_RDWR | O_CREAT | (append ? O_APPEND : 0);
    parsed.stdioMode = append ? "a+" : "r+";
  } else if (access == 'r') {
    parsed.flags = O_RDONLY;
    parsed.stdioMode = "r";
  } else if (access == 'w' || access == 'a') {
    parsed.flags = O_WRONLY | O_CREAT | (access == 'a' ? O_APPEND : 0);
    parsed.stdioMode = access == 'a' ? "a" : "w";
  } else {
    return std::nullopt;
  }
  return parsed;
}

// A reader that denies writing shares its lock with other such readers; any
// other denying opener needs the file to itself.
int LockFor(const ParsedMode& mode, ShareMode share) {
  if (share == ShareMode::DenyNone) return 0;
  const bool readOnly = (mode.flags & O_ACCMODE) == O_RDONLY;
  return share == ShareMode::DenyWrite && readOnly ? LOCK_SH : LOCK_EX;
}

// The descriptor opened, locked and, for "w", truncated; -1 on failure.
int OpenLocked(const std::string& name, const ParsedMode& mode, ShareMode share) {
  const int fd = open(name.c_str(), mode.flags | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int lock = LockFor(mode, share);
  // LOCK_NB makes a held lock fail at once instead of waiting. Truncating only after the lock
  // keeps a failed open from emptying a file another opener holds.
  const bool ok = (lock == 0 || flock(fd, lock | LOCK_NB) == 0) &&
                  (!mode.truncate || ftruncate(fd, 0) == 0);
  if (ok) return fd;
  close(fd);
  return -1;
}

}  // namespace

Stream::Stream(std::FILE* file, std::unique_ptr<char[]> buffer)
    : file_(file), buffer_(std::move(buffer)) {}

Stream::~Stream() { Close(); }

Stream::Stream(Stream&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), buffer_(std::move(other.buffer_)) {}

Stream& Stream::operator=(Stream&& other) noexcept {
  if (this != &other) {
    // Closes the current file first so the overwrite does not leak it.
    Close();
    file_ = std::exchange(other.file_, nullptr);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

bool Stream::Close() {
  if (!file_) return true;
  // The buffer is released only after fclose, because stdio uses it until the FILE is closed.
  const bool ok = std::fclose(std::exchange(file_, nullptr)) == 0;
  buffer_.reset();
  return ok;
}

std::optional<Stream> OpenStream(const std::string& name, std::string_view modeText,
                                 ShareMode share) {
  const std::optional<ParsedMode> mode = ParseMode(modeText);
  if (!mode) return std::nullopt;
  const int fd = OpenLocked(name, *mode, share);
  if (fd < 0) return std::nullopt;
  std::FILE* file = fdopen(fd, mode->stdioMode);
  if (!file) {
    close(fd);
    return std::nullopt;
  }
  const std::size_t size = mode->binary ? kBinaryBuffer : kTextBuffer;
  auto buffer = std::make_unique<char[]>(size);
  // The buffer lives as long as file because both move into the Stream together.
  setvbuf(file, buffer.get(), _IOFBF, size);
  return Stream(file, std::move(buffer));
}

std::string ReadRest(Stream& stream) {
  std::string content;
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream.file())) > 0) content.append(buffer, n);
  return content;
}

}  // namespace qx
