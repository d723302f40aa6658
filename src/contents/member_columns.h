#pragma once
// The member list in columns: each display line's name and date padded to the
// longest shown, so that the sizes after them line up whatever the names,
// under a header row that names the columns.
#include <cstddef>
#include <string>

#include "archiver/arc_entry.h"

namespace qx {

struct MemberColumns {
  std::size_t name = 4;  // characters; at least the header's "Name"
  std::size_t date = 4;  // and "Date"

  // Widens the columns for `entry`; true when they grew.
  bool measure(const ArcEntry& entry);
};

// The display line of `entry` in `columns`, two blanks between the name, the
// date and the sizes.
std::string AlignedMemberLine(const ArcEntry& entry, const MemberColumns& columns);

// The header row over lines in `columns`: "Name", "Date", "Size", and
// "Packed" over the second size when the archiver lists one.
std::string MemberHeader(const MemberColumns& columns, bool packedSize);

}  // namespace qx
