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

// The pieces of one list line; they view the line's text, or for a decoded
// name the cutter's (see ListingCutter).
struct ListingWords {
  std::optional<std::string_view> name;
  std::optional<std::string_view> newSize;
  std::string_view date;
  std::string_view oldSize;
  bool nameExact = true;  // false: shown, but never handed to a command
  std::string_view hardLinkTarget = {};  // the member a hard link names; empty for others
};

// A view of one entry, valid while its ArcEntryList lives and is not added to.
struct ArcEntry {
  std::string_view line;  // name, date, old size and new size in columns
  std::string_view name;  // the member's whole name in the archive
  bool exact = true;      // false: the listing did not carry the name faithfully
  std::size_t shownName = 0;  // bytes of the name as the line shows it, at its start
  std::size_t date = 0;       // bytes of the date, in the line's second column
  std::size_t oldSize = 0;    // bytes of the old size, in the line's third column
  std::string_view hardLinkTarget = {};  // the member a hard link names; empty for others
};

// Said at the end of the line of a member whose name is not exact.
inline constexpr std::string_view kNameNotExact = "  [name not exact]";

// The entries of one listing, in the archiver's order. Their text lives in a
// few large blocks: an archive of 100,000 members costs little more than its
// lines, and lists cut apart (batches of a listing under way) join without
// copying their text.
class ArcEntryList {
 public:
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  ArcEntry operator[](std::size_t i) const;

  // Room for about `bytes` of lines, so that a large listing grows rarely.
  void reserve(std::size_t bytes);
  // Appends the display line of `words`, which must hold a name.
  void add(const ListingWords& words);
  // Appends a copy of an entry of another list.
  void addCopy(const ArcEntry& entry);
  // Appends the entries of `more`, taking over its text.
  void append(ArcEntryList&& more);
  // Gives back the room reserved beyond the text of the last block.
  void shrinkToFit();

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
    std::uint32_t block;
    std::uint32_t line;  // where the line starts in its block
    std::uint32_t name;  // where the name starts: the line's start, or after the line
    std::uint32_t lineLength;
    std::uint32_t nameLength;
    std::uint16_t shownName;  // a shown name holds at most 256 characters
    std::uint16_t date;       // a longer date is cut to 65,535 bytes
    std::uint16_t oldSize;    // and so is a longer size
    // A hard link's target stands right after the name in the block; one
    // longer than 65,535 bytes is left out.
    std::uint16_t targetLength;
    bool exact;
  };
  // The block that takes the next line.
  std::string& openBlock();
  // Records the line that starts at `start` of the last block, with its name
  // and the lengths of its shown name and date.
  void recordLine(std::size_t start, std::string_view name, bool exact, std::size_t shownName,
                  std::size_t date, std::size_t oldSize, std::string_view hardLinkTarget);

  // A block stays below 4 GiB, so that offsets fit in 32 bits.
  static constexpr std::size_t kBlockLimit = std::size_t{1} << 30;
  std::vector<std::string> blocks_;
  std::vector<Span> spans_;
};

// The largest of the four word positions (the date's word count left out).
std::int32_t MaxListingPos(const ArcType& type);

// `text` without blanks and tabs at either end.
std::string_view TrimmedText(std::string_view text);

// Whether the entry's lines are cut as they stand, not trimmed first.
bool CutsUntrimmed(const ArcType& type);

// Cuts list lines (trimmed, unless CutsUntrimmed) into words by one entry's
// positions and its name rule. When the name stands after every other word the
// entry uses, it runs to the end of the line, blanks included. What stays the
// same from line to line (the columns of the start line) is worked out once.
class ListingCutter {
 public:
  explicit ListingCutter(const ArcType& type);

  // The words of `line`; a name that had to be decoded lives in the cutter
  // until its next cut.
  ListingWords cut(std::string_view line);

 private:
  void cutByFields(std::string_view line, ListingWords& words) const;
  void setRuledName(ListingWords& words, std::string_view line, std::size_t start,
                    std::size_t previousEnd);

  const ArcType& type_;
  std::int32_t maxPos_;
  bool nameToEnd_;
  std::optional<std::size_t> nameColumn_;  // NameRule::Column
  std::vector<std::size_t> fieldStarts_;   // NameRule::Columns
  std::string decoded_;
  std::string decodedTarget_;
};

// One line cut with a cutter of its own; a decoded name stays valid until the
// next call on this thread.
ListingWords CutListingLine(std::string_view line, const ArcType& type);

// Appends the display line: the name (at most 256 bytes shown, control
// characters as "?"), the date and the old size, left-aligned in columns of at
// least 15, 15 and 10 characters, then a blank and the new size when there is
// one, and kNameNotExact for a name that is not exact. The bytes of the name
// as shown.
std::size_t AppendArcEntry(std::string& out, const ListingWords& words);

// The least widths of the display line's name and date columns.
inline constexpr std::size_t kArcNameColumn = 15;
inline constexpr std::size_t kArcDateColumn = 15;

// The display line alone.
std::string FormatArcEntry(const ListingWords& words);

// The columns of an entry's display line, as AppendArcEntry laid them out.
struct ArcEntryColumns {
  std::string_view name;   // as shown
  std::string_view date;
  std::string_view sizes;  // the rest of the line: the sizes, then kNameNotExact if said
  std::size_t nameWidth = 0;  // characters
  std::size_t dateWidth = 0;
};
ArcEntryColumns ColumnsOf(const ArcEntry& entry);

// An entry's sizes as the archiver listed them; no new size when it lists none.
struct ArcEntrySizes {
  std::string_view oldSize;
  std::optional<std::string_view> newSize;
};
ArcEntrySizes SizesOf(const ArcEntry& entry);

}  // namespace qx
