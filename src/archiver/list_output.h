#pragma once
// The raw output of one list run, kept for cutting it again with another entry
// of the same signature and for Archiver Details. It lives in an anonymous
// memory file: it never goes to disk and costs the process no resident memory,
// however large the archive.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace qx {

class ListOutput {
 public:
  // `fallbackDir` holds an unnamed file instead when no memory file can be made.
  explicit ListOutput(const std::string& fallbackDir);

  bool valid() const { return fd_.valid(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Appends a piece; false when it could not be kept, and from then on the
  // output cannot be read.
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
  UniqueFd fd_;
  std::size_t size_ = 0;
  bool broken_ = false;  // a piece was lost
};

}  // namespace qx
