#include "viewer/text_search.h"

#include <cctype>

#include "frame/case_fold.h"
#include "frame/utf8_text.h"

namespace qx {

std::optional<TextMatch> FindText(std::string_view text, std::string_view needle,
                                  std::size_t from, bool insensitive, TextEncoding encoding) {
  std::optional<std::string> latin1;
  if (encoding == TextEncoding::Latin1) {
    // A character beyond Latin-1 is never in a Latin-1 text.
    latin1 = Utf8ToLatin1(needle);
    if (!latin1) return std::nullopt;
    needle = *latin1;
  }
  if (needle.empty() || from >= text.size()) return std::nullopt;
  if (!insensitive) {
    const std::size_t at = text.find(needle, from);
    if (at == std::string_view::npos) return std::nullopt;
    return TextMatch{at, needle.size()};
  }
  const unsigned char first = needle[0];
  const bool asciiFirst = first < 0x80;
  const char lower = static_cast<char>(std::tolower(first));
  const char upper = static_cast<char>(std::toupper(first));
  for (std::size_t pos = from; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (asciiFirst && c != lower && c != upper) continue;
    if (encoding == TextEncoding::Utf8 && IsUtf8Continuation(c)) continue;
    if (StartsWithNoCase(text.substr(pos), needle)) return TextMatch{pos, needle.size()};
  }
  return std::nullopt;
}

}  // namespace qx
