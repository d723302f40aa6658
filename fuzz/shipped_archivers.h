#pragma once
// What the archiver fuzz targets share: the archiver list they work with and
// the run of the listing parser.
#include <cstddef>
#include <string_view>

#include "archiver/arc_type.h"

namespace qx::fuzz {

// The shipped archivers (or the file QX_FUZZ_ARCHIVERS names), loaded once
// from a copy in the scratch directory: listing may reorder and save them.
ArcTypeList& ShippedArchivers();

// Parses `output` as the list command of `type` wrote it, fed in two pieces
// that part in the middle; the size of what the entries hold, so that the
// work is not left out.
std::size_t ParseInTwoPieces(const ArcType& type, std::string_view output);

}  // namespace qx::fuzz
