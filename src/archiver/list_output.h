#pragma once
// The raw output of one list run, kept for cutting it again with another entry
// of the same signature and for Archiver Details. It lives in an anonymous
// memory file up to a limit (kListOutputMemoryLimit); a larger one moves to an
// unnamed file of the private directory it is given, so that a lister that
// floods its output fills no more than that much shared memory.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace qx {

// How much of an output is kept in memory: far more than the listing of any
// real archive, little beside the memory of a desktop.
inline constexpr std::size_t kListOutputMemoryLimit = std::size_t{64} << 20;

class ListOutput {
 public:
  // `fileDir` holds an unnamed file instead when no memory file can be made,
  // or when the output grows past `memoryLimit`.
  explicit ListOutput(const std::string& fileDir,
                      std::size_t memoryLimit = kListOutputMemoryLimit);

  bool valid() const { return fd_.valid(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Appends a piece; false when it could not be kept (no file to move to
  // past the limit, a full disk), and from then on the output cannot be read.
  bool write(std::string_view piece);
  // Empties it.
  void clear();

  // Hands the output to `take` in pieces, in order, until it returns false;
  // false when the output cannot be read.
  bool read(const std::function<bool(std::string_view)>& take) const;
  // The first `limit` bytes.
  std::string head(std::size_t limit) const;

  // Writes it to the file `path` (mode 0600), for a dialog that shows a file.
  bool saveAs(const std::string& path) const;
  // Replaces it with the contents of the file `path`; false when it cannot be read.
  bool loadFrom(const std::string& path);

 private:
  // Moves the output from memory to a file of fileDir_.
  bool moveToFile();
  // Writes the whole output to `fd`.
  bool copyTo(int fd) const;

  std::string fileDir_;
  std::size_t memoryLimit_;
  bool inMemory_ = false;
  UniqueFd fd_;
  std::size_t size_ = 0;
  bool broken_ = false;  // a piece was lost
};

}  // namespace qx
