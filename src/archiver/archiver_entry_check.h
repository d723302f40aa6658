#pragma once
// The consistency check of one archiver entry that Archiver Details runs when
// it opens and on Okay: the start and end lines, the name position, and the
// programs of the list, create and extract commands. Warnings never stop the
// editor.
#include <string>

#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

// The six warning pieces in order, each ended by "\r"; empty when every test
// passes.
std::string ArchiverEntryWarnings(const ArcType& type);

// Shows "Warnings:..." (Enter, information) when there is anything to warn
// about; true when it did.
bool CheckArchiverEntry(Desktop& desktop, WindowId owner, const ArcType& type);

}  // namespace qx
