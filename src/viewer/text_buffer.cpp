#include "viewer/text_buffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "frame/case_fold.h"
#include "frame/utf8_text.h"

namespace qx {

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Char c = DecodeUtf8(bytes, i);
    if (c.code >= kRawByte) return false;
    i += c.length;
  }
  return true;
}

void TextBuffer::assign(std::string bytes) {
  bytes_ = std::move(bytes);
  encoding_ = IsValidUtf8(bytes_) ? TextEncoding::Utf8 : TextEncoding::Latin1;
  starts_.assign(1, 0);
  longest_ = 0;
  lineEnd_ = LineEnd::Lf;
  const char* data = bytes_.data();
  const std::size_t size = bytes_.size();
  std::size_t pos = 0;
  while (pos < size) {
    const void* hit = std::memchr(data + pos, '\n', size - pos);
    const std::size_t end = hit ? static_cast<const char*>(hit) - data : size;
    if (hit && starts_.size() == 1 && end > 0 && data[end - 1] == '\r') lineEnd_ = LineEnd::CrLf;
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

std::optional<std::size_t> TextBuffer::find(std::string_view needle, std::size_t from,
                                            bool insensitive) const {
  if (needle.empty() || from >= bytes_.size()) return std::nullopt;
  const std::string_view text(bytes_);
  if (!insensitive) {
    const std::size_t at = text.find(needle, from);
    return at == std::string_view::npos ? std::nullopt : std::optional(at);
  }
  // Only positions whose first byte could start a match are compared whole.
  const unsigned char first = needle[0];
  const bool asciiFirst = first < 0x80;
  const char lower = static_cast<char>(std::tolower(first));
  const char upper = static_cast<char>(std::toupper(first));
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (asciiFirst && c != lower && c != upper) continue;
    if (encoding_ == TextEncoding::Utf8 && IsUtf8Continuation(c)) continue;
    if (StartsWithNoCase(text.substr(pos), needle)) return pos;
  }
  return std::nullopt;
}

namespace {

// The code units the byte at `i` adds to the edit control's text.
std::size_t UnitsOfByte(std::string_view text, std::size_t i, TextEncoding encoding) {
  const unsigned char c = text[i];
  if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return 0;
  if (encoding == TextEncoding::Latin1) return 1;
  if (IsUtf8Continuation(c)) return 0;
  return c >= 0xF0 ? 2 : 1;
}

}  // namespace

std::size_t TextBuffer::toEditorPosition(std::size_t position) const {
  std::size_t units = 0;
  const std::size_t end = std::min(position, bytes_.size());
  for (std::size_t i = 0; i < end; ++i) units += UnitsOfByte(bytes_, i, encoding_);
  return units;
}

std::size_t TextBuffer::fromEditorPosition(std::size_t units) const {
  std::size_t i = 0;
  while (i < bytes_.size() && units > 0) {
    std::size_t length = 1;  // one character, or a CR LF
    std::size_t take = 1;
    if (bytes_[i] == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n') {
      length = 2;
    } else if (encoding_ == TextEncoding::Utf8) {
      take = static_cast<unsigned char>(bytes_[i]) >= 0xF0 ? 2 : 1;
      while (i + length < bytes_.size() && IsUtf8Continuation(bytes_[i + length])) ++length;
    }
    if (take > units) break;
    units -= take;
    i += length;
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

std::string WithLineEnds(std::string_view text, LineEnd lineEnd) {
  if (lineEnd == LineEnd::Lf) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace qx
