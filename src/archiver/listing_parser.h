#pragma once
// Cutting a list command's output into entries as it arrives: pieces of any
// size go in, whole lines are cut in one pass each, and the entries come out
// in batches.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"

namespace qx {

// Members set aside from a listing, each with its place in it (counted from 0
// over every member line, ascending).
struct PlacedEntries {
  ArcEntryList entries;
  std::vector<std::size_t> places;
};

class ListingParser {
 public:
  explicit ListingParser(const ArcType& type);

  // The next piece of output. Lines before the start line are skipped, and
  // everything from the end line on; a line may run on into the next piece.
  void feed(std::string_view piece);
  // The output has ended: a last line without a line feed counts too.
  void finish();

  bool started() const { return started_; }
  bool endSeen() const { return endSeen_; }
  // Memory ran out for an entry: cutting stopped there.
  bool outOfMemory() const { return outOfMemory_; }
  // Whether cutting has stopped (end line or memory); the rest need not be fed.
  bool done() const { return endSeen_ || outOfMemory_; }
  // Entries cut in all.
  std::size_t count() const { return count_; }

  // The entries cut since the last call.
  ArcEntryList takeEntries();

  // From now on members whose names are not exact go aside, not into the
  // entries: another listing may carry their names.
  void setAsideInexact() { asideInexact_ = true; }
  // From now on only the members at `places` (ascending) are kept, aside;
  // the others are counted and dropped.
  void keepOnly(std::vector<std::size_t> places);
  // The members set aside so far.
  PlacedEntries takeAside() { return std::exchange(aside_, PlacedEntries()); }

 private:
  void takeLine(std::string_view line);
  // Where a member goes: true for aside, false for the entries; none: dropped.
  std::optional<bool> goesAside(const ListingWords& words);

  const ArcType type_;  // a copy: the list may be edited while a listing runs
  ListingCutter cutter_;
  bool started_ = false;
  bool endSeen_ = false;
  bool outOfMemory_ = false;
  std::size_t count_ = 0;
  std::string partial_;  // the start of a line whose line feed has not come yet
  ArcEntryList entries_;
  bool asideInexact_ = false;
  std::optional<std::vector<std::size_t>> kept_;  // keepOnly's places
  std::size_t nextKept_ = 0;                      // the first of them not yet met
  PlacedEntries aside_;
};

}  // namespace qx
