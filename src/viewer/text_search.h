#pragma once
// The one matcher of the viewer's searches, in viewing and in editing mode: a
// search string (UTF-8, as typed) found in a text held in its own encoding,
// with or without regard to case.
#include <cstddef>
#include <optional>
#include <string_view>

#include "viewer/text_buffer.h"

namespace qx {

struct TextMatch {
  std::size_t position;
  std::size_t length;  // bytes of the text matched
};

// The first match of `needle` in `text` at or after `from`.
std::optional<TextMatch> FindText(std::string_view text, std::string_view needle,
                                  std::size_t from, bool insensitive, TextEncoding encoding);

}  // namespace qx
