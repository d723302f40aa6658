#pragma once
// The batch entry points for scripts: "qx --list ARCHIVE" prints the members
// of an archive (its archiver's id on standard error), "qx --detect FILE"
// prints the id of the archiver that recognises a file. Same engine, no window.
#include <string>

#include "archiver/machine_listing.h"

namespace qx {

// Exit codes (batch_session.h): 0 done; 1 the file is missing, unreadable,
// not recognised, or could not be listed whole; 2 no usable ARCHIVER.BB2.
int RunListBatch(const std::string& archive, ListFormat format = ListFormat::Lines);
int RunDetectBatch(const std::string& file);

}  // namespace qx
