#pragma once
// Owning a file descriptor, and the careful reads shared by everything that
// looks into files of unknown kind (FIFOs, devices, files cut short).
#include <cstdint>
#include <optional>
#include <string>

namespace qx {

// A descriptor that closes itself; -1 holds none.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Opens `path` for reading. Non-blocking, so that opening a FIFO never waits
// for a writer; a terminal device never becomes the controlling terminal.
UniqueFd OpenForReading(const std::string& path);

// Up to `count` bytes from `offset`: fewer when the file ends first, nothing
// on a read error.
std::optional<std::string> ReadAt(int fd, std::uint64_t offset, std::size_t count);

}  // namespace qx
