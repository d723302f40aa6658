#pragma once
// One archiver entry of ARCHIVER.BB2 and the ordered list of them. The order
// decides recognition: the first entry whose signature fits an archive wins.
#include <cstdint>
#include <list>
#include <optional>
#include <string>

namespace qx {

// How a listing carries member names, written after the name position on the
// entry's last line ("7 column"); files without it mean Words.
enum class NameRule {
  Words,    // the name is the word at its position, or runs to the line's end
  Column,   // the name starts at the column where the start line's last field
            // starts and runs to the line's end, blanks kept
  Quoted,   // the name is a C-quoted string ("a\tb"); text after it (a link's
            // target) is not part of it
  Escaped,  // the name starts one blank after the word before it, with "\\",
            // "\t" and octal escapes; on a link's line (type letter "l" or
            // "h") " -> target" or " link to name" is cut off; elsewhere
            // " link to " leaves the name's end unknown
  Columns,  // every word is read from the columns of the start line's fields
            // (runs of non-blanks), so a blank field still counts; the name
            // is the last field and runs to the line's end, blanks kept
};

// Fields in the order of the entry's 18 lines.
struct ArcType {
  std::string id;                          // never empty once loaded
  std::optional<std::string> extension;    // without the period
  std::int32_t sigOffset = 0;              // negative: counted back from the end
  std::optional<std::string> listCmd;      // required for listing
  std::optional<std::string> extractCmd;
  std::optional<std::string> extractDirsCmd;
  std::optional<std::string> testCmd;
  std::optional<std::string> addCmd;
  std::optional<std::string> moveCmd;      // loaded entries hold text, maybe empty
  std::optional<std::string> deleteCmd;
  std::string signature;                   // decoded bytes; never holds a 0 byte
  std::optional<std::string> startList;    // none only for entries made in the editor
  std::optional<std::string> endList;      // none: the list has no end line
  std::int32_t oldSizePos = -1;
  std::int32_t newSizePos = -1;
  std::int32_t datePos = -1;
  std::int32_t dateFields = 0;
  std::int32_t namePos = -1;
  NameRule nameRule = NameRule::Words;
  // "lossy" after the rule: the listing prints "?" for characters it cannot
  // show, so a name holding "?" is not exact; nor is one holding "*", as
  // such an archiver reads both as wildcards and has no way to escape them.
  bool lossyNames = false;
  // "marked" after the rule: the list command writes a byte 0xff, which the
  // archiver's UTF-8 output never holds, into a name it cannot carry
  // faithfully (7z prints a line feed as "_"): such a name is not exact.
  bool markedNames = false;
  // "caret" after the rule: the listing shows a control character as "^"
  // and a letter ("^A"), so a name holding "^" is not exact. Such members
  // are listed again by the next entry of the same signature, which is
  // taken to list the archive in the same order, and get their names from
  // the member in the same place of its listing.
  bool caretNames = false;

  bool operator==(const ArcType&) const = default;
};

// The entries in file order, with the file they came from. Entries live in a
// std::list so that a pointer to one stays valid while others move.
struct ArcTypeList {
  std::list<ArcType> entries;
  std::string fileName;  // where the list is written back; empty when none was loaded

  bool empty() const { return entries.empty(); }
  const ArcType* head() const { return entries.empty() ? nullptr : &entries.front(); }

  // The entry after `type` in list order; none after the last one.
  const ArcType* successor(const ArcType* type) const;

  // The next entry after `type` whose signature equals its own byte for byte.
  const ArcType* NextSameSignature(const ArcType* type) const;

  // Moves `type` to stand immediately before `before`.
  void moveBefore(const ArcType* type, const ArcType* before);

  // The entry for changing it in place (the list owns it).
  ArcType& edit(const ArcType* type) { return const_cast<ArcType&>(*type); }

  // The entry as an iterator; end() when it is not in this list.
  std::list<ArcType>::const_iterator find(const ArcType* type) const;
};

}  // namespace qx
