#pragma once
// The batch entry points for scripts: "qx --list ARCHIVE" prints the ArcEntry
// lines of an archive (its archiver's id on standard error), "qx --detect FILE"
// prints the id of the archiver that recognises a file. Same engine, no window.
#include <string>

namespace qx {

// Exit codes: 0 done; 1 the file is missing, unreadable, not recognised or
// could not be listed; 2 no usable ARCHIVER.BB2.
int RunListBatch(const std::string& archive);
int RunDetectBatch(const std::string& file);

}  // namespace qx
