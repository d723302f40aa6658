#pragma once
// What the Assign Macros dialog takes: the 24 macro texts, one per key.
#include <array>
#include <cstddef>
#include <string>

#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// The most bytes a macro text holds, as the profile keeps them.
inline constexpr std::size_t kMacroTextBytes = 1023;

using MacroTexts = std::array<std::string, kMacroSlots>;

// The key of a slot: slot 2k is Shift+F(k+1), slot 2k+1 Ctrl+F(k+1).
std::string MacroKeyName(std::size_t slot);

// The texts the fields show: empty for an empty slot.
MacroTexts MacroTextsOf(const std::array<Slot, kMacroSlots>& macros);

// "Okay": a text longer than the limit is told and nothing is taken (false).
// Otherwise each text, trimmed of blanks and tabs at both ends, replaces its
// slot's text, and an empty one empties the slot. The profile is written when
// the settings as a whole are saved.
bool TakeMacros(Desktop& desktop, WindowId owner, const MacroTexts& texts,
                std::array<Slot, kMacroSlots>& macros);

}  // namespace qx
