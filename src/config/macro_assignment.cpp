/*
 * Names the macro keys and converts between macro slots and the texts their fields show.
 */
#include "config/macro_assignment.h"

#include "config/entry_limit.h"

namespace qx {

std::string MacroKeyName(std::size_t slot) {
  // Slot 0 gives "Shift+F1"; slot 5 gives "Ctrl+F3".
  return (slot % 2 == 0 ? "Shift+F" : "Ctrl+F") + std::to_string(slot / 2 + 1);
}

MacroTexts MacroTextsOf(const std::array<Slot, kMacroSlots>& macros) {
  MacroTexts texts;
  for (std::size_t i = 0; i < kMacroSlots; ++i) texts[i] = macros[i].value_or("");
  return texts;
}

bool TakeMacros(Desktop& desktop, WindowId owner, const MacroTexts& texts,
                std::array<Slot, kMacroSlots>& macros) {
  // Works on a copy, so a refused text leaves every slot as it was.
  MacroTexts trimmed = texts;
  if (!TrimEntries(desktop, owner, trimmed, kMacroTextBytes, MacroKeyName)) return false;
  for (std::size_t i = 0; i < kMacroSlots; ++i)
    macros[i] = trimmed[i].empty() ? Slot() : Slot(std::move(trimmed[i]));
  return true;
}

}  // namespace qx
