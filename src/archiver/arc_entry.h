#pragma once
// One member of an archive as the contents list shows it, and how a line of an
// archiver's list output is cut into its words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archiver/arc_type.h"

namespace qx {

// The pieces of one list line; the date and sizes view the line's text.
struct ListingWords {
  std::optional<std::string> name;
  std::optional<std::string_view> newSize;
  std::string_view date;
  std::string_view oldSize;
  bool nameExact = true;  // false: shown, but never handed to a command
};

// A view of one entry, valid while its ArcEntryList lives and is not added to.
struct ArcEntry {
  std::string_view line;  // name, date, old size and new size in columns
  std::string_view name;  // the member's whole name in the archive
  bool exact = true;      // false: the listing did not carry the name faithfully
};

// Said at the end of the line of a member whose name is not exact.
inline constexpr std::string_view kNameNotExact = "  [name not exact]";

// The entries of one listing, in the archiver's order. Their text lives in one
// block: an archive of 100,000 members costs little more than its lines.
class ArcEntryList {
 public:
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  ArcEntry operator[](std::size_t i) const;

  // Room for about `bytes` of lines, so that a large listing grows rarely.
  void reserve(std::size_t bytes);
  // Appends the display line of `words`, which must hold a name.
  void add(const ListingWords& words);

  class Iterator {
   public:
    Iterator(const ArcEntryList& list, std::size_t i) : list_(&list), i_(i) {}
    ArcEntry operator*() const { return (*list_)[i_]; }
    Iterator& operator++() { ++i_; return *this; }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }

   private:
    const ArcEntryList* list_;
    std::size_t i_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  struct Span {
    std::size_t line;       // where the line starts in text_
    std::size_t name;       // where the name starts: the line's start, or after the line
    std::uint32_t lineLength;
    std::uint32_t nameLength;
    bool exact;
  };
  std::string text_;
  std::vector<Span> spans_;
};

// The largest of the four word positions (the date's word count left out).
std::int32_t MaxListingPos(const ArcType& type);

// `text` without blanks and tabs at either end.
std::string_view TrimmedText(std::string_view text);

// Whether the entry's lines are cut as they stand, not trimmed first.
bool CutsUntrimmed(const ArcType& type);

// Cuts a list line (trimmed, unless CutsUntrimmed) into words by the entry's
// positions and its name rule. When the name stands after every other word the
// entry uses, it runs to the end of the line, blanks included.
ListingWords CutListingLine(std::string_view line, const ArcType& type);

// Appends the display line: the name (at most 256 bytes shown, control
// characters as "?"), the date and the old size, left-aligned in columns of at
// least 15, 15 and 10 characters, then a blank and the new size when there is
// one, and kNameNotExact for a name that is not exact.
void AppendArcEntry(std::string& out, const ListingWords& words);

// The display line alone.
std::string FormatArcEntry(const ListingWords& words);

}  // namespace qx
