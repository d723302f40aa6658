#pragma once
// The line index of a text made as its bytes come, piece after piece: the
// lines, the longest line, the line end and the encoding come out the same as
// from the whole text at once, wherever the pieces are cut (inside a character,
// between a CR and its LF, inside a long line).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace qx {

enum class TextEncoding { Utf8, Latin1 };
enum class LineEnd { Lf, CrLf, Cr };
inline constexpr std::size_t kLongestLine = 8192;

// What the bytes so far tell: the starts of the lines found in the latest
// bytes (the first line's start, 0, is never in it), and what holds so far.
struct TextPiece {
  std::size_t size = 0;  // the bytes indexed: all of the text so far
  std::vector<std::size_t> starts;
  std::size_t longest = 0;
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::Lf;
  bool last = false;  // no more bytes follow
};

class LineIndexer {
 public:
  // The encoding is decided from the bytes (UTF-8 while every character is
  // well-formed, else Latin-1), or given.
  explicit LineIndexer(std::optional<TextEncoding> encoding = std::nullopt);

  // Indexes `text` from where the last call stopped; `text` is the whole text
  // so far, the same bytes as before with more after them. `last` when no
  // more bytes follow.
  TextPiece advance(std::string_view text, bool last);

 private:
  void findLines(std::string_view text, std::vector<std::size_t>& starts);
  void checkUtf8(std::string_view text, bool last);
  void findLineEnd(std::string_view text, bool last);

  bool decideEncoding_;
  TextEncoding encoding_;
  std::size_t lineStart_ = 0;  // of the line still open
  std::size_t scanned_ = 0;    // bytes searched for LF
  std::size_t longest_ = 0;
  std::size_t checked_ = 0;    // bytes checked as UTF-8
  std::optional<LineEnd> lineEnd_;
  std::size_t lineEndScanned_ = 0;
};

// Where a line longer than kLongestLine is cut from `start` on: not inside a
// UTF-8 character, and never more than a character's length back, whatever
// the bytes are.
std::size_t LongLineCut(std::string_view text, std::size_t start);

}  // namespace qx
