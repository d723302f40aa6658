#include "contents/member_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <unordered_set>

#include "frame/mask_match.h"

namespace qx {

namespace {

constexpr std::size_t kEntriesBetweenChecks = 4096;
// From how many entries a sort is worth a second thread.
constexpr std::size_t kSortInHalvesFrom = 50000;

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

// Whether the entry's member name fits the mask.
class MaskTest {
 public:
  explicit MaskTest(std::string_view mask)
      : mask_(mask), all_(mask == "*"), byWholeName_(mask.find('/') != std::string_view::npos) {}
  bool operator()(const ArcEntry& entry) const {
    return all_ || MatchLinuxNameMask(MaskedName(entry.name, byWholeName_), mask_);
  }

 private:
  std::string_view mask_;
  bool all_;
  bool byWholeName_;
};

// An entry to sort: the first bytes of its line as a number that orders as
// they do, so that most comparisons need not reach the line's text.
struct SortKey {
  std::uint64_t prefix;
  std::size_t entry;
};

std::uint64_t PrefixOf(std::string_view line) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < sizeof prefix; ++i)
    prefix = prefix << 8 | (i < line.size() ? static_cast<unsigned char>(line[i]) : 0);
  return prefix;
}

// Orders the entries by their lines; equal lines keep the archiver's order.
// A large list is sorted in two halves at once, then merged: the order is
// total, so the result is the same.
void SortByLines(const ArcEntryList& entries, std::vector<std::size_t>& shown, bool descending) {
  std::vector<SortKey> keys;
  keys.reserve(shown.size());
  for (const std::size_t i : shown) keys.push_back({PrefixOf(entries[i].line), i});
  const auto before = [&](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix) return descending ? b.prefix < a.prefix : a.prefix < b.prefix;
    const int order = entries[a.entry].line.compare(entries[b.entry].line);
    if (order != 0) return descending ? order > 0 : order < 0;
    return a.entry < b.entry;
  };
  if (keys.size() < kSortInHalvesFrom || std::thread::hardware_concurrency() < 2) {
    std::sort(keys.begin(), keys.end(), before);
  } else {
    const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
    std::thread firstHalf([&] { std::sort(keys.begin(), middle, before); });
    std::sort(middle, keys.end(), before);
    firstHalf.join();
    std::inplace_merge(keys.begin(), middle, keys.end(), before);
  }
  for (std::size_t k = 0; k < keys.size(); ++k) shown[k] = keys[k].entry;
}

}  // namespace

std::vector<std::size_t> MatchingEntries(const ArcEntryList& entries, std::size_t from,
                                         std::string_view mask) {
  const MaskTest fits(mask);
  std::vector<std::size_t> matching;
  for (std::size_t i = from; i < entries.size(); ++i)
    if (fits(entries[i])) matching.push_back(i);
  return matching;
}

std::optional<std::vector<std::size_t>> ShownEntries(const ArcEntryList& entries,
                                                     std::string_view mask, bool descending,
                                                     const std::function<bool()>& stop) {
  std::vector<std::size_t> shown;
  shown.reserve(entries.size());
  const MaskTest fits(mask);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % kEntriesBetweenChecks == kEntriesBetweenChecks - 1 && stop && stop())
      return std::nullopt;
    if (fits(entries[i])) shown.push_back(i);
  }
  SortByLines(entries, shown, descending);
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
