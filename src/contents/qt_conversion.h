#pragma once
// Convert as the contents window runs it: Select Archiver for the target, the
// conversion script started, and its progress in a window of its own.
#include <string>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

// Converts `archivePath`, listed by `source` as `entries`. True when the
// contents window is to close, the archive being about to go away.
bool RunConversion(Desktop& desktop, WindowId owner, const std::string& archivePath,
                   const ArcType& source, const ArcEntryList& entries);

}  // namespace qx
