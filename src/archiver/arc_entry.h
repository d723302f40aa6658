#pragma once
// One member of an archive as the contents list shows it, and how a line of an
// archiver's list output is cut into its words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archiver/arc_type.h"

namespace qx {

struct ArcEntry {
  std::string line;  // name, date, old size and new size in fixed columns
  std::string name;  // the member's whole name in the archive
};

// The pieces of one list line, viewing the line's text.
struct ListingWords {
  std::optional<std::string_view> name;
  std::optional<std::string_view> newSize;
  std::string_view date;
  std::string_view oldSize;
};

// The largest of the four word positions (the date's word count left out).
std::int32_t MaxListingPos(const ArcType& type);

// Cuts a trimmed list line into words by the entry's positions. When the name
// stands after every other word the entry uses, it runs to the end of the
// line, blanks included.
ListingWords CutListingLine(std::string_view line, const ArcType& type);

// The display line: the name (at most 256 bytes shown), the date and the old
// size, left-aligned in columns of at least 15, 15 and 10 characters, then a
// blank and the new size when there is one.
std::string FormatArcEntry(const ListingWords& words);

}  // namespace qx
