#pragma once
// Which archiver an archive on disk belongs to (by its signature bytes), and
// which one a new archive's name calls for (by its extension).
#include <string>

#include "archiver/arc_type.h"

namespace qx {

// At most this many signature bytes are compared.
inline constexpr std::size_t kSignatureCompared = 79;

// The first entry from `from` on (the head when none) whose signature sits in
// the file at its offset. A negative offset counts back from the end; one that
// reaches before the start of the file does not match. None when the file
// cannot be opened, is not a regular file or block device, or nothing fits.
const ArcType* DetectArcType(const ArcTypeList& list, const std::string& path,
                             const ArcType* from = nullptr);

// The first entry whose extension equals the text after the last "." of
// `name`, without regard to case; none when the name has no "." or nothing fits.
const ArcType* FindByExtension(const ArcTypeList& list, const std::string& name);

}  // namespace qx
