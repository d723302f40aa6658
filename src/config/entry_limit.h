#pragma once
// The byte limits of the configuration dialogs' entries. A text that does not
// fit is refused, never cut: a cut command line would start another program.
#include <cstddef>
#include <string>

#include "platform/desktop.h"

namespace qx {

// True when `text` has at most `limit` bytes; otherwise says so for the entry
// named `name` (Enter, warning) and returns false.
bool EntryFits(Desktop& desktop, WindowId owner, const std::string& name, const std::string& text,
               std::size_t limit);

}  // namespace qx
