#include "viewer/text_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/case_fold.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bytes from 0x80 on in `text`, eight at a time.
std::size_t HighBytes(std::string_view text) {
  std::size_t count = 0, i = 0;
  for (; i + 8 <= text.size(); i += 8) count += std::popcount(Word(text.data() + i) & kHighBits);
  for (; i < text.size(); ++i) count += static_cast<unsigned char>(text[i]) >> 7;
  return count;
}

// How many bytes from `at` on are below 0x80.
std::size_t AsciiRun(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i + 8 <= text.size() && (Word(text.data() + i) & kHighBits) == 0) i += 8;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i - at;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      i += AsciiRun(bytes, i);
      continue;
    }
    const Utf8Char c = DecodeUtf8(bytes, i);
    if (c.code >= kRawByte) return false;
    i += c.length;
  }
  return true;
}

void TextBuffer::assign(std::string bytes) {
  const TextEncoding encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
  assign(std::move(bytes), encoding);
}

void TextBuffer::assign(std::string bytes, TextEncoding encoding) {
  // Swapped rather than assigned, so that the old text's memory goes with it.
  std::string(std::move(bytes)).swap(bytes_);
  std::vector<std::size_t>(1, 0).swap(starts_);
  encoding_ = encoding;
  longest_ = 0;
  const char* data = bytes_.data();
  const std::size_t size = bytes_.size();
  const std::size_t firstEnd = bytes_.find_first_of("\r\n");
  lineEnd_ = firstEnd == std::string::npos || data[firstEnd] == '\n' ? LineEnd::Lf
             : firstEnd + 1 < size && data[firstEnd + 1] == '\n' ? LineEnd::CrLf
                                                                 : LineEnd::Cr;
  std::size_t pos = 0;
  while (pos < size) {
    const void* hit = std::memchr(data + pos, '\n', size - pos);
    const std::size_t end = hit ? static_cast<const char*>(hit) - data : size;
    while (end - pos > kLongestLine) {
      std::size_t cut = pos + kLongestLine;
      if (encoding_ == TextEncoding::Utf8)
        while (IsUtf8Continuation(data[cut])) --cut;
      starts_.push_back(cut);
      pos = cut;
    }
    longest_ = std::max(longest_, end - pos);
    if (!hit) break;
    pos = end + 1;
    starts_.push_back(pos);
  }
}

std::size_t TextBuffer::lineContentEnd(std::size_t line) const {
  if (line + 1 >= starts_.size()) return bytes_.size();
  std::size_t end = starts_[line + 1];
  if (bytes_[end - 1] != '\n') return end;  // a long line held in pieces
  --end;
  if (end > starts_[line] && bytes_[end - 1] == '\r') --end;
  return end;
}

std::size_t TextBuffer::lineOf(std::size_t position) const {
  return std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1;
}

std::string_view TextBuffer::lineBytes(std::size_t line) const {
  return std::string_view(bytes_).substr(starts_[line], lineContentEnd(line) - starts_[line]);
}

std::size_t TextBuffer::nextPosition(std::size_t position) const {
  if (position >= bytes_.size()) return bytes_.size();
  const std::size_t line = lineOf(position);
  if (position >= lineContentEnd(line))
    return line + 1 < starts_.size() ? starts_[line + 1] : bytes_.size();
  ++position;
  if (encoding_ == TextEncoding::Utf8)
    while (position < bytes_.size() && IsUtf8Continuation(bytes_[position])) ++position;
  return position;
}

std::size_t TextBuffer::previousPosition(std::size_t position) const {
  if (position == 0) return 0;
  position = std::min(position, bytes_.size());
  const std::size_t line = lineOf(position);
  if (position == starts_[line] && lineContentEnd(line - 1) < position)
    return lineContentEnd(line - 1);
  --position;
  if (encoding_ == TextEncoding::Utf8)
    while (position > 0 && IsUtf8Continuation(bytes_[position])) --position;
  return position;
}

// In UTF-8 a Latin-1 byte from 0x80 on takes two bytes; a UTF-8 text is the
// editor's text as it stands.
std::size_t TextBuffer::toEditorPosition(std::size_t position) const {
  const std::size_t end = std::min(position, bytes_.size());
  if (encoding_ == TextEncoding::Utf8) return end;
  return end + HighBytes(std::string_view(bytes_).substr(0, end));
}

std::size_t TextBuffer::fromEditorPosition(std::size_t units) const {
  if (encoding_ == TextEncoding::Utf8) return std::min(units, bytes_.size());
  std::size_t i = 0;
  for (std::size_t taken = 0; i < bytes_.size(); ++i) {
    taken += 1 + (static_cast<unsigned char>(bytes_[i]) >> 7);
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
    if ((byte != 0xC2 && byte != 0xC3) || i + 1 >= utf8.size() || !IsUtf8Continuation(utf8[i + 1]))
      return Conversion::CannotHold;
    out += static_cast<char>(((byte & 0x03) << 6) | (utf8[i + 1] & 0x3F));
    i += 2;
  }
  return Conversion::Done;
}

}  // namespace qx
