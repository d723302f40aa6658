/*
 * Small string helpers. The in-place ones edit the caller's string and return it so that calls can
 * nest, and the scanners return the text's length where std::string would give npos.
 */
#include "frame/text_helpers.h"

#include <algorithm>
#include <cstring>

#include "frame/case_fold.h"

namespace qx {

std::string& TrimRight(std::string_view set, std::string& text) {
  const std::size_t last = text.find_last_not_of(set);
  // When every character is in `set`, `last` is npos and the whole string is erased; " ab  "
  // trimmed of blanks becomes " ab".
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string& TrimLeft(std::string_view set, std::string& text) {
  text.erase(0, SkipChars(set, text));
  return text;
}

std::size_t SkipChars(std::string_view set, std::string_view text) {
  // min turns npos into text.size(), so callers can use the result directly as an offset.
  return std::min(text.find_first_not_of(set), text.size());
}

std::size_t FindAnyChar(std::string_view set, std::string_view text) {
  return std::min(text.find_first_of(set), text.size());
}

std::string& ReplaceChar(char from, char to, std::string& text) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view part) {
  // Start positions advance by DecodeUtf8's length, so a match is tried only where a decoded
  // character begins.
  for (std::size_t start = 0; start < text.size(); start += DecodeUtf8(text, start).length)
    if (StartsWithNoCase(text.substr(start), part)) return start;
  return std::nullopt;
}

std::size_t SafeLength(const char* text) { return text ? std::strlen(text) : 0; }

std::string FirstWord(std::string_view text) {
  // With no blank, find returns npos and substr keeps the whole text.
  return std::string(text.substr(0, text.find(' ')));
}

}  // namespace qx
