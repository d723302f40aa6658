#pragma once
// Buffered streams opened with a sharing mode that other QX processes honour.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// What an opener denies to others that open the same file with a sharing mode
// (an advisory flock: openers with deny-none take no lock and see none).
enum class ShareMode { DenyNone, DenyWrite, DenyReadWrite };

// An open stream; closing it (or its end) releases the lock.
class Stream {
 public:
  Stream(std::FILE* file, std::unique_ptr<char[]> buffer);
  ~Stream();
  Stream(Stream&& other) noexcept;
  Stream& operator=(Stream&& other) noexcept;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  std::FILE* file() const { return file_; }
  // Flushes and closes; false when the written data did not reach the file.
  bool Close();

 private:
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;  // must outlive the FILE that uses it
};

// Opens `name`. Mode letters: "r" reading; "w" writing, created or truncated;
// "a" writing at the end; "+" reading and writing, created when absent; "b"
// binary (a 16384-byte buffer instead of 8192); a trailing "t" is dropped.
// Nothing when the mode is not understood, the file cannot be opened or another
// opener's sharing mode forbids it.
std::optional<Stream> OpenStream(const std::string& name, std::string_view mode,
                                 ShareMode share);
// Everything from the stream's position to its end.
std::string ReadRest(Stream& stream);

}  // namespace qx
