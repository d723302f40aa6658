#pragma once
// Trimming and scanning of text shared by the whole program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The character sets callers use: blanks for words and trimming, line ends.
inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kLineEnds = "\r\n";

// Removes every trailing character that is in `set`; returns `text`.
std::string& TrimRight(std::string_view set, std::string& text);

// Removes every leading character that is in `set`; returns `text`.
std::string& TrimLeft(std::string_view set, std::string& text);

// Position of the first character not in `set`, or the length of `text`.
std::size_t SkipChars(std::string_view set, std::string_view text);

// Position of the first character in `set`, or the length of `text`.
std::size_t FindAnyChar(std::string_view set, std::string_view text);

// Turns every `from` into `to`; returns `text`.
std::string& ReplaceChar(char from, char to, std::string& text);

// Byte position of the first occurrence of `part` in `text` without regard to
// case. An empty `part` is found at 0; nothing when absent or `text` is empty.
std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view part);

// Length of a C string, 0 for a null pointer.
std::size_t SafeLength(const char* text);

// `text` up to its first blank (" ").
std::string FirstWord(std::string_view text);

}  // namespace qx
