#pragma once
// Quick looks at text bytes as UTF-8, eight bytes at a time where they are ASCII.
#include <cstddef>
#include <string_view>

namespace qx {

// The bytes from 0x80 on in `text`.
std::size_t HighBytes(std::string_view text);

// How many bytes from `at` on are below 0x80.
std::size_t AsciiRun(std::string_view text, std::size_t at);

// Where the well-formed UTF-8 characters from `from` on end: the size of
// `bytes`, or the start of the first character that is ill-formed or cut off.
std::size_t Utf8ValidPrefix(std::string_view bytes, std::size_t from = 0);

// True when `bytes` is a sequence of well-formed UTF-8 characters.
inline bool IsValidUtf8(std::string_view bytes) { return Utf8ValidPrefix(bytes) == bytes.size(); }

}  // namespace qx
