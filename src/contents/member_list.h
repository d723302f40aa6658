#pragma once
// Which entries the member list shows and in what order, and how a change of
// the list's selection decides what is marked and which entry is current.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "archiver/arc_entry.h"

namespace qx {

// The indexes of the entries whose member name fits `mask` (one pattern: its
// file name for a mask without "/", else its whole name),
// ordered by their lines ascending, or descending. `stop` is asked every few
// thousand entries (on the thread that works); when it says so the fill stops
// and nothing comes back.
std::optional<std::vector<std::size_t>> ShownEntries(const ArcEntryList& entries,
                                                     std::string_view mask, bool descending,
                                                     const std::function<bool()>& stop);

// The indexes, from `from` on, of the entries whose member name fits `mask`
// (as for ShownEntries), in the archiver's order: what a listing under way adds.
std::vector<std::size_t> MatchingEntries(const ArcEntryList& entries, std::size_t from,
                                         std::string_view mask);

struct SelectionOutcome {
  std::vector<std::size_t> marked;
  std::optional<std::size_t> current;  // none when nothing is selected
};

// `selected` holds the entries of the selected items in list order. The entry
// the user has just added to a non-empty selection becomes current; otherwise
// the last selected one does.
SelectionOutcome ApplySelection(const std::vector<std::size_t>& selected,
                                const std::vector<std::size_t>& oldMarked);

}  // namespace qx
