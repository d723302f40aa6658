/*
 * Splits a file into pieces of at most kMaxPiece bytes, reading through the caller's 64 KiB buffer
 * that fill compacts and refills.
 */
#include "grep/line_pieces.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qx {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

LinePieces::LinePieces(int fd, std::vector<char>& buffer) : fd_(fd), buffer_(buffer) {}

std::vector<char> LinePieces::makeBuffer() { return std::vector<char>(kBufferSize); }

// Moves what is left to the front and reads until a whole piece is at hand
// or the file ends.
void LinePieces::fill() {
  // The unread rest and the front may overlap, hence memmove.
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  // End of file and a read error both end reading.
  while (!atEnd_ && end_ < kMaxPiece) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      atEnd_ = true;
    else
      end_ += static_cast<std::size_t>(got);
  }
}

bool LinePieces::next(std::string_view& piece) {
  // Refills only when less than a full piece is left unread.
  if (end_ - begin_ < kMaxPiece && !atEnd_) fill();
  if (begin_ == end_) return false;
  const char* start = buffer_.data() + begin_;
  const std::size_t available = std::min(end_ - begin_, kMaxPiece);
  const void* lineFeed = std::memchr(start, '\n', available);
  const std::size_t length =
      lineFeed ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) + 1
               : available;
  piece = {start, length};
  begin_ += length;
  return true;
}

}  // namespace qx
