#include "contents/member_list.h"

#include <algorithm>
#include <unordered_set>

#include "frame/mask_match.h"

namespace qx {

namespace {

constexpr std::size_t kEntriesBetweenPumps = 4096;

// A mask without "/" is matched against the member's file name, so "*.txt"
// shows the text files of every folder; one with "/" against the whole name.
// A folder entry ("dir/sub/") is matched by its own name ("sub"): an empty
// name would fit every mask.
std::string_view MaskedName(std::string_view name, bool byWholeName) {
  if (byWholeName) return name;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::optional<std::vector<std::size_t>> ShownEntries(const ArcEntryList& entries,
                                                     std::string_view mask, bool descending,
                                                     const std::function<bool()>& pump) {
  std::vector<std::size_t> shown;
  shown.reserve(entries.size());
  const bool all = mask == "*";
  const bool byWholeName = mask.find('/') != std::string_view::npos;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % kEntriesBetweenPumps == kEntriesBetweenPumps - 1 && pump && pump()) return std::nullopt;
    if (all || MatchLinuxNameMask(MaskedName(entries[i].name, byWholeName), mask)) shown.push_back(i);
  }
  std::stable_sort(shown.begin(), shown.end(), [&](std::size_t a, std::size_t b) {
    return descending ? entries[b].line < entries[a].line : entries[a].line < entries[b].line;
  });
  return shown;
}

SelectionOutcome ApplySelection(const std::vector<std::size_t>& selected,
                                const std::vector<std::size_t>& oldMarked) {
  SelectionOutcome outcome;
  outcome.marked = selected;
  const std::unordered_set<std::size_t> old(oldMarked.begin(), oldMarked.end());
  for (std::size_t entry : selected) {
    outcome.current = entry;
    if (!old.empty() && !old.count(entry)) break;  // the newly added member wins
  }
  return outcome;
}

}  // namespace qx
