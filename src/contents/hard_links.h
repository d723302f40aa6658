#pragma once
// Hard links whose data another member carries. A cpio archive of the new
// format stores a file's data with the last of its links only, and its list
// shows that one as "g link to f": the first link, extracted alone, would be an
// empty file. A tar (and an archive bsdtar lists with "h" lines) stores it
// with the first, and the later links name it: extracted alone, they fail.
// Such partners go into the same run, and only the members asked for are put
// in place.
#include <cstddef>
#include <string>
#include <vector>

#include "archiver/arc_entry.h"

namespace qx {

// The names of the unmarked members that carry a marked one's data, each
// once: those the list shows as hard links to a marked one ("partner link to
// marked", a row whose name is not exact), and the target of each marked
// hard link. Empty when there are none.
std::vector<std::string> HardLinkPartners(const ArcEntryList& entries,
                                          const std::vector<std::size_t>& marked);

}  // namespace qx
