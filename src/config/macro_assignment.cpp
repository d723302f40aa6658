#include "config/macro_assignment.h"

#include "config/entry_limit.h"
#include "frame/text_helpers.h"

namespace qx {

std::string MacroKeyName(std::size_t slot) {
  return (slot % 2 == 0 ? "Shift+F" : "Ctrl+F") + std::to_string(slot / 2 + 1);
}

MacroTexts MacroTextsOf(const std::array<Slot, kMacroSlots>& macros) {
  MacroTexts texts;
  for (std::size_t i = 0; i < kMacroSlots; ++i) texts[i] = macros[i].value_or("");
  return texts;
}

bool TakeMacros(Desktop& desktop, WindowId owner, const MacroTexts& texts,
                std::array<Slot, kMacroSlots>& macros) {
  MacroTexts trimmed = texts;
  for (std::size_t i = 0; i < kMacroSlots; ++i) {
    TrimLeft(kBlanks, TrimRight(kBlanks, trimmed[i]));
    if (!EntryFits(desktop, owner, MacroKeyName(i), trimmed[i], kMacroTextBytes)) return false;
  }
  for (std::size_t i = 0; i < kMacroSlots; ++i)
    macros[i] = trimmed[i].empty() ? Slot() : Slot(std::move(trimmed[i]));
  return true;
}

}  // namespace qx
