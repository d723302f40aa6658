/*
 * Keeps the saved masks in settings.masks, a fixed set of slots where an unset or empty slot
 * counts as free. Adding refuses blank and duplicate masks before taking the first free slot,
 * deleting resets the first slot matching without regard to case, and the shown list is the
 * non-empty texts sorted.
 */
#include "filemgr/mask_slots.h"

#include <algorithm>

#include "filemgr/list_order.h"
#include "frame/case_fold.h"
#include "frame/message_catalogue.h"

namespace qx {

namespace {

// Slots are searched in order, so the lowest matching slot is returned.
Slot* FindSlot(Settings& settings, const std::string& mask) {
  for (Slot& slot : settings.masks)
    if (slot && EqualNoCase(*slot, mask)) return &slot;
  return nullptr;
}

}  // namespace

std::vector<std::string> MaskListItems(const Settings& settings) {
  std::vector<std::string> items;
  for (const Slot& slot : settings.masks)
    if (slot && !slot->empty()) items.push_back(*slot);
  SortListTexts(items, settings.descendingSort);
  return items;
}

bool AddMask(Desktop& desktop, WindowId owner, Settings& settings, const std::string& mask) {
  if (mask.empty()) {
    Tell(desktop, owner, msg::kMaskBlank);
    return false;
  }
  if (FindSlot(settings, mask)) {
    Tell(desktop, owner, msg::kMaskInList);
    return false;
  }
  const auto empty = std::find_if(settings.masks.begin(), settings.masks.end(),
                                  [](const Slot& slot) { return !slot || slot->empty(); });
  // With no free slot the call fails without a message, unlike the blank and duplicate cases.
  if (empty == settings.masks.end()) return false;
  *empty = mask;
  return true;
}

bool DeleteMask(Desktop& desktop, WindowId owner, Settings& settings, const std::string& mask) {
  if (mask.empty()) {
    Tell(desktop, owner, msg::kHighlightMask);
    return false;
  }
  Slot* slot = FindSlot(settings, mask);
  if (!slot) return false;
  // The reset slot is unset, which both MaskListItems and AddMask treat as free.
  slot->reset();
  return true;
}

}  // namespace qx
