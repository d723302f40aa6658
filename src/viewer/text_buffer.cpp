/*
 * Keeps a text's bytes with an index of where each line starts, and converts between byte
 * positions, editor positions and UTF-16 units. assign swaps the bytes in and feeds a LineIndexer
 * growing prefixes of the text, and take appends each piece's line starts. clear restores the
 * empty state of a single line start at 0, which every lookup relies on. The free functions turn
 * Latin-1 into UTF-8 and back.
 */
#include "viewer/text_buffer.h"

#include <algorithm>

#include "frame/utf8_text.h"
#include "viewer/utf8_bytes.h"

namespace qx {

namespace {

// Assigned texts are indexed in pieces of this size between two steps.
constexpr std::size_t kIndexPiece = 8 << 20;

}  // namespace

void TextBuffer::assign(std::string bytes) {
  assign(std::move(bytes), std::nullopt, [](std::size_t) { return true; });
}

void TextBuffer::assign(std::string bytes, TextEncoding encoding) {
  assign(std::move(bytes), encoding, [](std::size_t) { return true; });
}

// Each round gives the indexer the whole prefix done so far, growing by kIndexPiece, and flags the
// last round when the prefix reaches the end. An empty text is last at once and never calls
// `step`.
bool TextBuffer::assign(std::string bytes, std::optional<TextEncoding> encoding,
                        const std::function<bool(std::size_t)>& step) {
  clear();
  // Swapped rather than assigned, so that the old text's memory goes with it.
  std::string(std::move(bytes)).swap(owned_);
  // The swap moved owned_'s storage, so data_ must point at it again.
  data_ = owned_.data();
  const std::string_view text = owned_;
  LineIndexer indexer(encoding);
  for (std::size_t done = 0;;) {
    done = std::min(done + kIndexPiece, text.size());
    TextPiece piece = indexer.advance(text.substr(0, done), done == text.size());
    const bool last = piece.last;
    take(std::move(piece));
    if (last) return true;
    if (!step(done)) {
      clear();
      return false;
    }
  }
}

// Forgets the text, its memory with it.
void TextBuffer::clear() {
  // The loading thread is stopped first, so it no longer writes into loaded_ when that is
  // released.
  stopLoading();
  std::string().swap(owned_);
  loaded_.reset();
  capacity_ = 0;
  data_ = owned_.data();
  size_ = 0;
  std::vector<std::size_t>(1, 0).swap(starts_);
  longest_ = 0;
  encoding_ = TextEncoding::Utf8;
  lineEnd_ = LineEnd::Lf;
}

void TextBuffer::take(TextPiece piece) {
  starts_.insert(starts_.end(), piece.starts.begin(), piece.starts.end());
  size_ = piece.size;
  longest_ = piece.longest;
  encoding_ = piece.encoding;
  lineEnd_ = piece.lineEnd;
}

std::size_t TextBuffer::lineContentEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return size_;
  std::size_t end = starts_[line + 1];
  if (data_[end - 1] != '\n') return end;  // a long line held in pieces
  --end;
  if (end > starts_[line] && data_[end - 1] == '\r') --end;
  return end;
}

std::size_t TextBuffer::lineOf(std::size_t position) const {
  return std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1;
}

std::string_view TextBuffer::lineBytes(std::size_t line) const {
  return bytes().substr(starts_[line], lineContentEnd(line) - starts_[line]);
}

std::size_t TextBuffer::nextPosition(std::size_t position) const {
  if (position >= size_) return size_;
  const std::size_t line = lineOf(position);
  // At or past the content end the step jumps to the next line's start, so in "ab\r\ncd" position
  // 2 goes to 4.
  if (position >= lineContentEnd(line))
    return line + 1 < starts_.size() ? starts_[line + 1] : size_;
  ++position;
  if (encoding_ == TextEncoding::Utf8)
    while (position < size_ && IsUtf8Continuation(data_[position])) ++position;
  return position;
}

std::size_t TextBuffer::previousPosition(std::size_t position) const {
  if (position == 0) return 0;
  position = std::min(position, size_);
  const std::size_t line = lineOf(position);
  // Only when the previous line ends in a line end; a long line held in pieces has its content end
  // equal to this start and steps back by one byte. Position 0 has returned already, so line - 1
  // never wraps.
  if (position == starts_[line] && lineContentEnd(line - 1) < position)
    return lineContentEnd(line - 1);
  --position;
  if (encoding_ == TextEncoding::Utf8)
    while (position > 0 && IsUtf8Continuation(data_[position])) --position;
  return position;
}

// In UTF-8 a Latin-1 byte from 0x80 on takes two bytes; a UTF-8 text is the
// editor's text as it stands.
std::size_t TextBuffer::toEditorPosition(std::size_t position) const {
  const std::size_t end = std::min(position, size_);
  if (encoding_ == TextEncoding::Utf8) return end;
  return end + HighBytes(bytes().substr(0, end));
}

std::size_t TextBuffer::fromEditorPosition(std::size_t units) const {
  if (encoding_ == TextEncoding::Utf8) return std::min(units, size_);
  std::size_t i = 0;
  for (std::size_t taken = 0; i < size_; ++i) {
    // High bytes count two units. The byte whose units pass `units` is returned, so for "a\xE9b"
    // units 2 give byte 1 and units 3 give byte 2.
    taken += 1 + (static_cast<unsigned char>(data_[i]) >> 7);
    if (taken > units) break;
  }
  return i;
}

std::size_t Utf16Units(std::string_view bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Latin1) return bytes.size();
  std::size_t units = 0;
  for (unsigned char c : bytes) {
    if (IsUtf8Continuation(c)) continue;
    units += c >= 0xF0 ? 2 : 1;  // beyond the basic plane: a surrogate pair
  }
  return units;
}

std::size_t BytesForUnits(std::string_view bytes, std::size_t units, TextEncoding encoding) {
  if (encoding == TextEncoding::Latin1) return std::min(units, bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size() && units > 0) {
    const unsigned char c = bytes[pos];
    const std::size_t take = c >= 0xF0 ? 2 : 1;
    // With one unit left, a four-byte character is not split: the position stays before it.
    if (take > units) break;
    units -= take;
    ++pos;
    while (pos < bytes.size() && IsUtf8Continuation(bytes[pos])) ++pos;
  }
  return pos;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() + HighBytes(latin1));
  for (std::size_t i = 0; i < latin1.size(); ++i) {
    const std::size_t run = AsciiRun(latin1, i);
    out.append(latin1.substr(i, run));
    i += run;
    if (i == latin1.size()) break;
    const auto byte = static_cast<unsigned char>(latin1[i]);
    // The ++i of the loop then steps past the high byte; 0xE9 becomes C3 A9, and the reserve is
    // the exact output size.
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  if (Utf8ToLatin1(utf8, out, [](std::size_t) { return true; }) != Conversion::Done)
    return std::nullopt;
  return out;
}

Conversion Utf8ToLatin1(std::string_view utf8, std::string& out,
                        const std::function<bool(std::size_t)>& step) {
  constexpr std::size_t kPiece = 8 << 20;
  out.clear();
  out.reserve(utf8.size());
  // `step` runs at each piece boundary; the ASCII run is cut at the piece's end, and the continue
  // comes back here for the next piece.
  for (std::size_t i = 0, pieceEnd = kPiece; i < utf8.size();) {
    if (i >= pieceEnd) {
      if (!step(i)) return Conversion::Stopped;
      pieceEnd = i + kPiece;
    }
    const std::string_view piece = utf8.substr(0, pieceEnd);
    const std::size_t run = AsciiRun(piece, i);
    out.append(utf8.substr(i, run));
    i += run;
    if (i >= piece.size()) continue;
    // Only C2 and C3 lead the characters U+0080 to U+00FF.
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // A truncated pair at the text's end also cannot be held; `out` keeps the bytes converted
    // before it.
    if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= utf8.size() || !IsUtf8Continuation(utf8[i + 1]))
      return Conversion::CannotHold;
    // C3 A9: (0x03 << 6) | 0x29 gives 0xE9.
    out += static_cast<char>(((byte & 0x03) << 6) | (utf8[i + 1] & 0x3F));
    i += 2;
  }
  return Conversion::Done;
}

}  // namespace qx
