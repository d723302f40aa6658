#pragma once
// Member names as archivers print them in their listings, turned back into
// the bytes the archive stores.
#include <optional>
#include <string>
#include <string_view>

namespace qx {

struct ListedName {
  std::string name;
  bool exact = true;  // false: the listing did not carry the name faithfully
};

// A C-quoted name at the start of `text` ("./a\tb" -> "link target"): the
// text between the quotes with its escapes decoded; what follows the closing
// quote is dropped. Not exact when the quotes or an escape are broken, or the
// name holds a line feed (no command could name it).
ListedName DecodeQuotedName(std::string_view text);

// A name printed with "\\", "\t" and the like and three-digit octal escapes,
// other bytes as they are. `linkMarker` (" -> ", " link to ") ends the name when it
// appears once in the printed text; more often it cannot tell where the name
// ends, and the name is not exact.
ListedName DecodeEscapedName(std::string_view text, std::optional<std::string_view> linkMarker);

}  // namespace qx
