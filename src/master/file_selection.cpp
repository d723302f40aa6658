/*
 * Works out which index the Filename field names after a selection change.
 */
#include "master/file_selection.h"

#include <algorithm>

namespace qx {

SelectionUpdate TrackSelection(const std::vector<int>& old, std::vector<int> selected) {
  SelectionUpdate update;
  update.selection = std::move(selected);
  // old must be ascending for binary_search. Example: old {2,5} and selected {1,2,5,7} give anchor
  // 1. With old {2,5} and selected {2}, nothing is added, so the anchor is 2, the highest index.
  if (!old.empty())
    for (int index : update.selection)
      if (!std::binary_search(old.begin(), old.end(), index)) {
        update.anchor = index;
        break;
      }
  if (update.anchor == -1 && !update.selection.empty()) update.anchor = update.selection.back();
  return update;
}

}  // namespace qx
