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
  try {
    entries_.add(words);
    ++count_;
  } catch (const std::bad_alloc&) {
    outOfMemory_ = true;
  }
}

void ListingParser::feed(std::string_view piece) {
  while (!piece.empty() && !done()) {
    const void* feed = std::memchr(piece.data(), '\n', piece.size());
    if (!feed) {
      partial_ += piece;
      return;
    }
    const std::size_t length = static_cast<const char*>(feed) - piece.data();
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
