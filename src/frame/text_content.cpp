/*
 * Decides whether a file holds text by reading at most its first 8192 bytes, then checking each
 * byte: bytes from 0x20 up always pass, and below that only a few control codes do.
 */
#include "frame/text_content.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace qx {

namespace {

constexpr std::size_t kSampleSize = 8192;

bool IsTextByte(unsigned char c) {
  return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
         c == '\b' || c == 0x1b;
}

}  // namespace

bool IsTextContent(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return IsTextByte(static_cast<unsigned char>(c)); });
}

bool FileHoldsText(const std::string& path) {
  // O_NONBLOCK keeps open and read from waiting on a FIFO or device that has no data.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  std::array<char, kSampleSize> sample;
  // A single read is made, so a short read just gives a smaller sample; a read of 0 bytes gives an
  // empty sample, which counts as text.
  const ssize_t got = read(fd, sample.data(), sample.size());
  close(fd);
  return got >= 0 && IsTextContent({sample.data(), static_cast<std::size_t>(got)});
}

}  // namespace qx
