#pragma once
// Whether a line of a file holds what a grep search looks for.
//
// Absolute search: the pattern occurs anywhere in the line, compared exactly
// or, without case sensitivity, after both are turned to upper case.
// Otherwise the pattern is a wildcard pattern over the whole line, its line
// feed included: "*" is any run of characters, "?" one character, "[x-y]"
// one character from x to y, anything else itself, all compared exactly. A
// "[" that does not open such a five-character range fails every line.
// Lines and pattern are UTF-8; a byte that starts no character counts as one
// character of its own.
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class GrepMatcher {
 public:
  GrepMatcher(std::string_view pattern, bool absolute, bool caseSensitive);

  // Not thread-safe: keeps scratch space between calls.
  bool matches(std::string_view line);

 private:
  struct Element {
    enum Kind { Star, AnyOne, Range, Same } kind;
    char32_t low = 0;   // Range: first character; Same: the character
    char32_t high = 0;  // Range: last character
  };

  bool matchesWildcard(std::string_view line);
  bool matchesWithoutCase(std::string_view line);

  bool absolute_;
  bool caseSensitive_;
  bool malformed_ = false;
  std::string needle_;            // absolute search: the pattern, folded without case
  // The folded pattern is plain ASCII, so ASCII lines need no folding; with
  // `needleWide_` a letter of it is also the upper case of a wider one ("ı"
  // of "I"), so lines holding wider characters still are folded.
  bool needleAscii_ = false;
  bool needleWide_ = false;
  std::vector<Element> elements_; // wildcard search
  std::string folded_;            // scratch: the line folded
  std::vector<char32_t> chars_;   // scratch: the line's characters
};

// `text` turned to upper case character by character, into `out`.
void FoldToUpper(std::string_view text, std::string& out);

}  // namespace qx
