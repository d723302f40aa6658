#pragma once
// Cutting and counting UTF-8 text by characters, so that no character is
// ever cut in two and columns line up by what is shown.
#include <cstddef>
#include <string_view>

namespace qx {

// True for the second and later bytes of a UTF-8 character.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// At most `limit` bytes of `text`, never ending inside a character.
std::string_view CutWholeCharacters(std::string_view text, std::size_t limit);

// The characters of `text` (its bytes that start a character).
std::size_t CountCharacters(std::string_view text);

// The last `count` characters of `text` (all of it when it has fewer).
std::string_view LastCharacters(std::string_view text, std::size_t count);

}  // namespace qx
