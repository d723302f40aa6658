#include "viewer/line_indexer.h"

#include <algorithm>
#include <cstring>

#include "frame/utf8_text.h"
#include "viewer/utf8_bytes.h"

namespace qx {

namespace {

// The longest UTF-8 character.
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

std::size_t LongLineCut(std::string_view text, std::size_t start) {
  const std::size_t cut = start + kLongestLine;
  for (std::size_t back = 0; back < kLongestCharacter; ++back)
    if (!IsUtf8Continuation(text[cut - back])) return cut - back;
  return cut;  // not UTF-8 here: any byte may start a line
}

LineIndexer::LineIndexer(std::optional<TextEncoding> encoding)
    : decideEncoding_(!encoding), encoding_(encoding.value_or(TextEncoding::Utf8)) {}

TextPiece LineIndexer::advance(std::string_view text, bool last) {
  TextPiece piece;
  findLines(text, piece.starts);
  if (decideEncoding_) checkUtf8(text, last);
  findLineEnd(text, last);
  piece.size = text.size();
  // The line still open counts as it stands: at the end it is the last line.
  piece.longest = std::max(longest_, text.size() - lineStart_);
  piece.encoding = encoding_;
  piece.lineEnd = lineEnd_.value_or(LineEnd::Lf);
  piece.last = last;
  return piece;
}

// Lines are separated by LF; a line longer than kLongestLine is held as
// several, which needs only the bytes up to each cut.
void LineIndexer::findLines(std::string_view text, std::vector<std::size_t>& starts) {
  const char* data = text.data();
  const std::size_t size = text.size();
  while (scanned_ < size) {
    const void* hit = std::memchr(data + scanned_, '\n', size - scanned_);
    const std::size_t end = hit ? static_cast<const char*>(hit) - data : size;
    while (end - lineStart_ > kLongestLine) {
      lineStart_ = LongLineCut(text, lineStart_);
      starts.push_back(lineStart_);
    }
    if (!hit) {
      scanned_ = size;
      break;
    }
    longest_ = std::max(longest_, end - lineStart_);
    lineStart_ = scanned_ = end + 1;
    starts.push_back(lineStart_);
  }
}

// A character that the bytes so far cut off is checked when more come.
void LineIndexer::checkUtf8(std::string_view text, bool last) {
  if (encoding_ != TextEncoding::Utf8) return;
  const std::size_t valid = Utf8ValidPrefix(text, checked_);
  checked_ = valid;
  if (valid == text.size() || (!last && text.size() - valid < kLongestCharacter)) return;
  encoding_ = TextEncoding::Latin1;
}

// The line end of the first line that has one: a CR needs the byte after it.
void LineIndexer::findLineEnd(std::string_view text, bool last) {
  if (lineEnd_) return;
  const std::size_t at = text.find_first_of("\r\n", lineEndScanned_);
  if (at == std::string_view::npos) {
    lineEndScanned_ = text.size();
    return;
  }
  lineEndScanned_ = at;
  if (text[at] == '\n') {
    lineEnd_ = LineEnd::Lf;
  } else if (at + 1 < text.size()) {
    lineEnd_ = text[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
  } else if (last) {
    lineEnd_ = LineEnd::Cr;
  }
}

}  // namespace qx
