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
  // The member a hard link names, as the listing gives it after " link to ";
  // empty for any other member, or when that name is not carried exactly.
  std::string hardLinkTarget = {};
};

// What a listing writes between a hard link's name and its target's.
inline constexpr std::string_view kHardLinkMarker = " link to ";

// A C-quoted name at the start of `text` ("./a\tb" -> "link target"): the
// text between the quotes with its escapes decoded; what follows the closing
// quote is dropped, but for a hard link's quoted target after " link to ".
// Not exact when the quotes or an escape are broken, or the
// name holds a line feed (no command could name it).
ListedName DecodeQuotedName(std::string_view text);

// A name printed with "\\", "\t" and the like and three-digit octal escapes,
// other bytes as they are. `linkMarker` (" -> ", kHardLinkMarker) ends the name when it
// appears once in the printed text (what follows kHardLinkMarker is the hard
// link's target); more often it cannot tell where the name ends, and the name
// is not exact.
ListedName DecodeEscapedName(std::string_view text, std::optional<std::string_view> linkMarker);

}  // namespace qx
