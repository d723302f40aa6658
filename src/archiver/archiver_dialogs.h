#pragma once
// The archiver dialogs as other windows open them: Select Archiver, then
// Archiver Details on the chosen entry.
#include "platform/desktop.h"

namespace qx {

// "~Edit Archiver" and the contents window's Edit Arc: Select Archiver over
// every entry, then Archiver Details on the one chosen, with no list output.
void EditChosenArchiver(Desktop& desktop, WindowId owner);

}  // namespace qx
