#pragma once
// What Archiver Details shows of an entry and how it reads its fields back,
// the lines of its "Archive Listing" box, and the words of one listing line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archiver/arc_type.h"

namespace qx {

// Every entry field, and every line of the listing box, holds at most this many characters.
inline constexpr std::size_t kArchiverFieldChars = 255;
// Word fields Fld0 to Fld9 under the listing box.
inline constexpr std::size_t kListingWordFields = 10;

// The fields in the order the dialog shows them.
enum ArcField {
  kFieldId,
  kFieldExtension,
  kFieldSignature,
  kFieldSigPos,
  kFieldList,
  kFieldExtract,
  kFieldExtractDirs,
  kFieldTest,
  kFieldAdd,
  kFieldMove,
  kFieldDelete,
  kFieldStartList,
  kFieldEndList,
  kFieldOldSizePos,
  kFieldNewSizePos,
  kFieldDatePos,
  kFieldDateFields,
  kFieldNamePos,
  kArcFieldCount
};

struct ArcFieldRow {
  const char* label;
  // Text that may be none, text that is always there (the id; the signature,
  // shown escape-coded), or a signed decimal.
  std::variant<std::optional<std::string> ArcType::*, std::string ArcType::*,
               std::int32_t ArcType::*>
      member;
};

const std::array<ArcFieldRow, kArcFieldCount>& ArcFieldTable();

// The field's text: none shows as empty, numbers as signed decimals, the
// signature escape-coded.
std::string FieldText(const ArcType& type, ArcField field);

// Reads a field back: empty text gives none (the signature an empty one), a
// signature is decoded, a number is read as ARCHIVER.BB2 numbers are.
void SetFieldText(ArcType& type, ArcField field, const std::string& text);

// Whether a line of ARCHIVER.BB2 holding `text` reads back as nothing: empty
// once everything from its first ";" is dropped and blanks and tabs trimmed.
// An entry whose ID or list command reads back so cannot be loaded again.
bool ReadsBackEmpty(std::string_view text);

// Why a field's text cannot stand on its line of ARCHIVER.BB2, at most
// kArchiverLineBytes (the file would then read back other entries than were
// written), or Fits.
enum class FieldFit { Fits, ReadsBackEmpty, LineBreak, TooLong };
FieldFit FieldFitsFile(ArcField field, std::string_view text);

// The listing box: the lines of `listFile` without their line ends, each cut
// to kArchiverFieldChars; "<Can't open file>" when it cannot be read;
// "<Not applicable>" without a list file. `opened` tells whether the lines
// are the file's own.
struct ListingLines {
  std::vector<std::string> lines;
  bool opened = false;
};
ListingLines ReadListingLines(const std::optional<std::string>& listFile);

// The first `count` words of `line`; blanks and tabs separate them.
std::vector<std::string> LeadingWords(std::string_view line, std::size_t count);

// The archiver program of a command as "See" runs it: leading blanks and tabs
// dropped, the text up to the first blank.
std::string ProgramOfCommand(std::string_view command);

}  // namespace qx
