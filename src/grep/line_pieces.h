#pragma once
// Reads an open file as lines of at most kMaxPiece bytes: a longer line comes
// in several pieces, each but the last without its line feed.
#include <cstddef>
#include <string_view>
#include <vector>

namespace qx {

class LinePieces {
 public:
  static constexpr std::size_t kMaxPiece = 1023;

  // `buffer` is the reading space, kept by the caller from file to file.
  LinePieces(int fd, std::vector<char>& buffer);

  static std::vector<char> makeBuffer();

  // The next piece, its line feed included; false at the end of the file or
  // when reading fails.
  bool next(std::string_view& piece);

 private:
  void fill();

  int fd_;
  std::vector<char>& buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace qx
