/*
 * Finds archiver entries by address and walks or reorders the list. Each method first scans
 * linearly for the entry's position; an entry not in the list gives end(), none, or no change.
 */
#include "archiver/arc_type.h"

namespace qx {

std::list<ArcType>::const_iterator ArcTypeList::find(const ArcType* type) const {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (&*it == type) return it;
  return entries.end();
}

const ArcType* ArcTypeList::successor(const ArcType* type) const {
  auto it = find(type);
  if (it == entries.end() || ++it == entries.end()) return nullptr;
  return &*it;
}

const ArcType* ArcTypeList::NextSameSignature(const ArcType* type) const {
  auto it = find(type);
  if (it == entries.end()) return nullptr;
  for (++it; it != entries.end(); ++it)
    if (it->signature == type->signature) return &*it;
  return nullptr;
}

void ArcTypeList::moveBefore(const ArcType* type, const ArcType* before) {
  auto from = find(type);
  auto to = find(before);
  if (from == entries.end() || to == entries.end() || from == to) return;
  // Splicing within one std::list moves no element, so pointers held to any entry stay valid after
  // the reorder.
  entries.splice(to, entries, from);
}

}  // namespace qx
