#pragma once
// Comparison of UTF-8 text without regard to case, one code point at a time.
#include <cstddef>
#include <string_view>

namespace qx {

// A byte that starts no valid UTF-8 sequence stands for itself as kRawByte plus
// the byte: outside the range of code points, so it equals only the same byte.
inline constexpr char32_t kRawByte = 0x110000;

struct Utf8Char {
  char32_t code;       // the code point, or kRawByte + byte
  std::size_t length;  // bytes taken from the text, at least 1
};

// The character that starts at `pos` (which must be inside `text`).
Utf8Char DecodeUtf8(std::string_view text, std::size_t pos);

// The upper-case mapping of `code`; raw bytes map to themselves.
char32_t FoldCase(char32_t code);

// True when `text` begins with `prefix`, compared without regard to case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// True when `a` and `b` are the same text without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qx
