#pragma once
// Listings made in tests: one entry per member name, the other fields fixed.
#include <initializer_list>

#include "archiver/arc_entry.h"

namespace qx::test {

inline ArcEntryList EntriesNamed(std::initializer_list<const char*> names) {
  ArcEntryList list;
  for (const char* name : names) list.add(ListingWords{name, std::nullopt, "2024-01-01", "1"});
  return list;
}

}  // namespace qx::test
