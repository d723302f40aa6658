#pragma once
// The 26 saved masks of the Masks menu.
#include <string>
#include <vector>

#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// The texts of the non-empty slots, sorted for the mask list.
std::vector<std::string> MaskListItems(const Settings& settings);

// "Add Mask": stores `mask` in the first empty slot. A blank mask and one
// already saved (case ignored) are refused with a message; with every slot
// taken nothing is stored and nothing said. True when a slot was filled.
bool AddMask(Desktop& desktop, WindowId owner, Settings& settings, const std::string& mask);

// "Delete Mask": empties the first slot that holds `mask` (case ignored); an
// empty `mask` (none highlighted) is refused with a message. True when a
// slot was emptied.
bool DeleteMask(Desktop& desktop, WindowId owner, Settings& settings, const std::string& mask);

}  // namespace qx
