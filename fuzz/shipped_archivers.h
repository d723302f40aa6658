#pragma once
// The archiver list the archiver fuzz targets work with.
#include "archiver/arc_type.h"

namespace qx::fuzz {

// The shipped archivers (or the file QX_FUZZ_ARCHIVERS names), loaded once
// from a copy in the scratch directory: listing may reorder and save them.
ArcTypeList& ShippedArchivers();

}  // namespace qx::fuzz
