#pragma once
// Hard links whose data another member carries. A cpio archive of the new
// format stores a file's data with the last of its links only, and its list
// shows that one as "g link to f": the first link, extracted alone, would be an
// empty file. Such partners go into the same run, and only the members asked
// for are put in place.
#include <cstddef>
#include <string>
#include <vector>

#include "archiver/arc_entry.h"

namespace qx {

// The names of the unmarked members that the list shows as hard links to a
// marked one ("partner link to marked", a row whose name is not exact), each
// once; empty when there are none.
std::vector<std::string> HardLinkPartners(const ArcEntryList& entries,
                                          const std::vector<std::size_t>& marked);

}  // namespace qx
