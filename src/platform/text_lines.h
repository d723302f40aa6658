#pragma once
// Going through a text line by line.
#include <string_view>

namespace qx {

// Calls `each` with the lines of `text` in turn, without their "\n"; a last
// line without one counts, an empty text has none.
template <class Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace qx
