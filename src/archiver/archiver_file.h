#pragma once
// Reading and writing ARCHIVER.BB2: one 18-line entry per archiver, comment
// lines only between entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

inline constexpr const char* kArchiverFileName = "ARCHIVER.BB2";

// A line of ARCHIVER.BB2 is read with room for 255 bytes, its line feed
// included; a longer one is split and shifts every later line of the file.
inline constexpr std::size_t kArchiverLineBytes = 254;

// Fills `list` afresh from the file `name`, found with LocateFile. 0 when at least one
// entry was loaded; -1 when the file is on no search path (no message: the
// caller decides); -2 when it was found but gave nothing (the message has been
// shown).
int LoadArchivers(ArcTypeList& list, Desktop& desktop,
                  const std::string& name = kArchiverFileName);

// Writes the list back to the file it came from (where QxFileLocation puts it
// when none), keeping the old file as ".BAK" and replacing the file in one
// step. A list whose file would read back other entries (a field too long for
// its line, a line break in one) is not written and says which entry. True
// when the file was written.
bool SaveArchivers(ArcTypeList& list, Desktop& desktop);

// A decimal integer as the file writes them: leading blanks, an optional sign,
// digits; the rest is ignored; no digits gives 0. Out-of-range values are
// clamped to 32 bits.
std::int32_t ParseArchiverNumber(std::string_view text);

// The name position's line: the number, then the words of its name rule
// ("7 column lossy"); words this version does not know are ignored, and
// files without words mean the plain rule.
std::string NamePosText(const ArcType& type);
// Sets the name rule, "lossy", "marked" and "caret" from that line; the
// position itself is the line's number (ParseArchiverNumber).
void ReadNamePosWords(std::string_view line, ArcType& type);

}  // namespace qx
