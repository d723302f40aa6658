#pragma once
// Following the selection of a file list: which file the Filename field names.
#include <vector>

namespace qx {

struct SelectionUpdate {
  std::vector<int> selection;  // ascending
  int anchor = -1;             // the file the Filename field names; -1 for none
};

// The selection is now `selected` (ascending), and was `old`. The anchor is
// the first newly selected index when something was selected before; else,
// or when nothing was added, the highest selected index.
SelectionUpdate TrackSelection(const std::vector<int>& old, std::vector<int> selected);

}  // namespace qx
