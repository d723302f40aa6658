/*
 * Works on bytes: any byte that is no UTF-8 continuation byte counts as a character start, so a
 * stray byte counts as one character.
 */
#include "frame/utf8_text.h"

namespace qx {

namespace {

bool StartsCharacter(char c) { return !IsUtf8Continuation(static_cast<unsigned char>(c)); }

}  // namespace

std::string_view CutWholeCharacters(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[limit] exists because size exceeds limit; e.g. "aé" (3 bytes) with limit 2 steps back to
  // 1 and gives "a".
  std::size_t end = limit;
  while (end > 0 && !StartsCharacter(text[end])) --end;
  return text.substr(0, end);
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) characters += StartsCharacter(c);
  return characters;
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
  std::size_t start = text.size(), shown = 0;
  while (start > 0 && shown < count) {
    --start;
    shown += StartsCharacter(text[start]);
  }
  return text.substr(start);
}

}  // namespace qx
