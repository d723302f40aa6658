/*
 * Splits arriving output into lines, waits for the start line, and cuts each later member line
 * into words until the end line or a failed allocation. Each cut member gets a place from count_,
 * and goesAside then sends it to the entries, sets it aside, or drops it. Callers collect the
 * results with takeEntries and takeAside between feeds.
 */
#include "archiver/listing_parser.h"

#include <cstring>
#include <new>
#include <utility>

namespace qx {

ListingParser::ListingParser(const ArcType& type) : type_(type), cutter_(type_) {}

void ListingParser::takeLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (!started_) {
    started_ = type_.startList && line == *type_.startList;
    return;
  }
  if (type_.endList && line == *type_.endList) {
    endSeen_ = true;
    return;
  }
  const std::string_view text = TrimmedText(line);
  if (text.empty()) return;
  const ListingWords words = cutter_.cut(CutsUntrimmed(type_) ? line : text);
  if (!words.name) return;
  // count_ is raised before goesAside, which reads this member's place back as count_ - 1.
  const std::size_t place = count_++;
  const std::optional<bool> aside = goesAside(words);
  if (!aside) return;
  try {
    if (*aside) {
      aside_.entries.add(words);
      aside_.places.push_back(place);
    } else {
      entries_.add(words);
    }
  } catch (const std::bad_alloc&) {
    outOfMemory_ = true;
  }
}

std::optional<bool> ListingParser::goesAside(const ListingWords& words) {
  // Once keepOnly has been called, asideInexact_ no longer matters: only the kept places go aside.
  if (!kept_) return asideInexact_ && !words.nameExact;
  const std::vector<std::size_t>& kept = *kept_;
  if (nextKept_ >= kept.size() || kept[nextKept_] != count_ - 1) return std::nullopt;
  ++nextKept_;
  return true;
}

void ListingParser::keepOnly(std::vector<std::size_t> places) {
  kept_ = std::move(places);
  nextKept_ = 0;
}

void ListingParser::feed(std::string_view piece) {
  while (!piece.empty() && !done()) {
    const void* feed = std::memchr(piece.data(), '\n', piece.size());
    if (!feed) {
      partial_ += piece;
      return;
    }
    const std::size_t length = static_cast<const char*>(feed) - piece.data();
    // A line that lies wholly inside this piece is taken straight from it, with no copy.
    if (partial_.empty()) {
      takeLine(piece.substr(0, length));
    } else {
      partial_ += piece.substr(0, length);
      takeLine(partial_);
      partial_.clear();
    }
    piece.remove_prefix(length + 1);
  }
}

void ListingParser::finish() {
  if (!partial_.empty() && !done()) takeLine(partial_);
  partial_.clear();
}

ArcEntryList ListingParser::takeEntries() {
  entries_.shrinkToFit();
  return std::exchange(entries_, ArcEntryList());
}

}  // namespace qx
