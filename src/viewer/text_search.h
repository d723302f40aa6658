#pragma once
// The one matcher of the viewer's searches, in viewing and in editing mode: a
// search string (UTF-8, as typed) found in a text held in its own encoding
// (UTF-8, or Latin-1 where each byte is one character), with or without
// regard to case. Without regard to case two characters match when their
// upper-case forms are the same, whatever the encoding.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/text_buffer.h"

namespace qx {

struct TextMatch {
  std::size_t position;
  std::size_t length;  // bytes of the text matched
};

class TextMatcher {
 public:
  // `sample`, a piece of the text to be searched, shows which of the search
  // string's characters is rarest there: the search looks for that one.
  TextMatcher(std::string_view needle, bool insensitive, TextEncoding encoding,
              std::string_view sample = {});

  // The first match that starts at or after `from` and before `before`.
  std::optional<TextMatch> find(std::string_view text, std::size_t from,
                                std::size_t before = std::string_view::npos) const;

 private:
  // One character of the search string: what it matches and the bytes that
  // can stand for it in the text.
  struct Char {
    char32_t code;  // upper-case form without regard to case
    std::vector<std::string> forms;
  };

  std::optional<std::size_t> matchAt(std::string_view text, std::size_t start) const;
  void chooseAnchor(std::string_view sample);

  bool insensitive_;
  TextEncoding encoding_;
  std::vector<Char> chars_;
  bool possible_ = true;  // false when a character has no form in this encoding
  // The character looked for, its bytes (each of its forms is one byte), and
  // the least and most bytes the characters before it take.
  std::optional<std::size_t> anchor_;
  std::vector<unsigned char> anchorBytes_;
  std::size_t minBefore_ = 0;
  std::size_t maxBefore_ = 0;
  // Without an anchor: the first bytes a match can start with.
  std::array<bool, 256> leads_{};
};

// The first match of `needle` in `text` at or after `from`.
std::optional<TextMatch> FindText(std::string_view text, std::string_view needle,
                                  std::size_t from, bool insensitive, TextEncoding encoding);

}  // namespace qx
