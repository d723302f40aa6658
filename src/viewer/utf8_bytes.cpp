/*
 * Counts and skips text bytes as UTF-8, testing eight bytes at a time by loading them into a
 * 64-bit word and masking the top bit of each byte. AsciiRun jumps over ASCII stretches this way,
 * and Utf8ValidPrefix calls it between the characters it decodes, stopping at the first one
 * DecodeUtf8 gives a code of kRawByte or above.
 */
#include "viewer/utf8_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "frame/case_fold.h"

namespace qx {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// memcpy reads eight bytes from any address, aligned or not, without reading the chars through a
// wider type.
std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace

std::size_t HighBytes(std::string_view text) {
  std::size_t count = 0, i = 0;
  // Each byte at 0x80 or above keeps one bit under the mask, so popcount counts them: "ab\xC3\xA9"
  // plus four ASCII bytes gives 2.
  for (; i + 8 <= text.size(); i += 8) count += std::popcount(Word(text.data() + i) & kHighBits);
  for (; i < text.size(); ++i) count += static_cast<unsigned char>(text[i]) >> 7;
  return count;
}

std::size_t AsciiRun(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i + 8 <= text.size() && (Word(text.data() + i) & kHighBits) == 0) i += 8;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i - at;
}

std::size_t Utf8ValidPrefix(std::string_view bytes, std::size_t from) {
  std::size_t i = from;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      i += AsciiRun(bytes, i);
      continue;
    }
    const Utf8Char c = DecodeUtf8(bytes, i);
    // A code from kRawByte on marks a byte that starts no well-formed character, or a character
    // cut off at the end, so the valid prefix ends here.
    if (c.code >= kRawByte) return i;
    i += c.length;
  }
  return i;
}

}  // namespace qx
