/*
 * Maps each Archiver Details field to an ArcType member through one table and converts between
 * that member and the text in the field. FieldText and SetFieldText dispatch on the member's kind
 * with std::visit, and they handle the signature and the name position apart. FieldFitsFile checks
 * typed text against what one ARCHIVER.BB2 line can hold. The listing-box helpers read the raw
 * list output file and split one of its lines into words.
 */
#include "archiver/archiver_fields.h"

#include <cstdio>
#include <cstdlib>

#include "archiver/archiver_file.h"
#include "archiver/signature_codec.h"
#include "frame/open_stream.h"
#include "frame/text_helpers.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

// Overloaded merges the lambdas into one visitor, so each member-pointer kind picks its own
// conversion.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace

const std::array<ArcFieldRow, kArcFieldCount>& ArcFieldTable() {
  // The rows must stay in ArcField order, because callers index the table by that enum.
  static const std::array<ArcFieldRow, kArcFieldCount> table = {{
      {"ID", &ArcType::id},
      {"Extension", &ArcType::extension},
      {"Signature", &ArcType::signature},
      {"Sig Pos", &ArcType::sigOffset},
      {"List-archive", &ArcType::listCmd},
      {"Extract", &ArcType::extractCmd},
      {"Extract w/Dirs", &ArcType::extractDirsCmd},
      {"Test-archive", &ArcType::testCmd},
      {"Add-to-archive", &ArcType::addCmd},
      {"Move-to-archive", &ArcType::moveCmd},
      {"Delete-from-archive", &ArcType::deleteCmd},
      {"Start-of-list", &ArcType::startList},
      {"End-of-list", &ArcType::endList},
      {"OldSz Pos", &ArcType::oldSizePos},
      {"NewSz Pos", &ArcType::newSizePos},
      {"Date Pos", &ArcType::datePos},
      {"NumDateFlds", &ArcType::dateFields},
      {"FName Pos", &ArcType::namePos},
  }};
  return table;
}

std::string FieldText(const ArcType& type, ArcField field) {
  if (field == kFieldSignature) return EncodeSignature(type.signature, kArchiverFieldChars);
  // The name-position line also carries rule words, so it shows as NamePosText writes it, for
  // example "12 quoted lossy".
  if (field == kFieldNamePos) return NamePosText(type);
  return std::visit(
      Overloaded{
          [&](std::optional<std::string> ArcType::*m) { return (type.*m).value_or(""); },
          [&](std::string ArcType::*m) { return type.*m; },
          [&](std::int32_t ArcType::*m) { return std::to_string(type.*m); },
      },
      ArcFieldTable()[field].member);
}

void SetFieldText(ArcType& type, ArcField field, const std::string& text) {
  if (field == kFieldSignature) {
    type.signature = DecodeSignature(text);
    return;
  }
  // The rule and the flags are reset first, because ReadNamePosWords only sets what it finds, and
  // words the user deleted must stop applying.
  if (field == kFieldNamePos) {
    type.namePos = ParseArchiverNumber(text);
    type.nameRule = NameRule::Words;
    type.lossyNames = false;
    type.markedNames = false;
    type.caretNames = false;
    ReadNamePosWords(text, type);
    return;
  }
  std::visit(Overloaded{
                 [&](std::optional<std::string> ArcType::*m) {
                   // Empty text becomes none for members that may be absent.
                   type.*m = text.empty() ? std::nullopt : std::optional<std::string>(text);
                 },
                 [&](std::string ArcType::*m) { type.*m = text; },
                 [&](std::int32_t ArcType::*m) { type.*m = ParseArchiverNumber(text); },
             },
             ArcFieldTable()[field].member);
}

bool ReadsBackEmpty(std::string_view text) {
  // Matches the file reader, which drops everything from the first ";": "  ;x" is cut to "  ",
  // which is all blanks, so it reads back empty.
  text = text.substr(0, text.find(';'));
  return SkipChars(kBlanks, text) == text.size();
}

// Number fields always fit, the ID and list command must not read back empty, and other text needs
// no line end and at most kArchiverLineBytes bytes.
FieldFit FieldFitsFile(ArcField field, std::string_view text) {
  if (std::holds_alternative<std::int32_t ArcType::*>(ArcFieldTable()[field].member))
    return FieldFit::Fits;  // written as a decimal number whatever was typed
  if ((field == kFieldId || field == kFieldList) && ReadsBackEmpty(text))
    return FieldFit::ReadsBackEmpty;
  // The signature is written escape-coded, so its bytes never break the line.
  if (field == kFieldSignature)
    return EncodeSignature(DecodeSignature(text), kArchiverLineBytes).size() > kArchiverLineBytes
               ? FieldFit::TooLong
               : FieldFit::Fits;
  if (FindAnyChar(kLineEnds, text) != text.size()) return FieldFit::LineBreak;
  return text.size() > kArchiverLineBytes ? FieldFit::TooLong : FieldFit::Fits;
}

ListingLines ReadListingLines(const std::optional<std::string>& listFile) {
  // Placeholder lines carry opened = false, so the dialog will not take them as archiver output.
  if (!listFile) return {{"<Not applicable>"}, false};
  std::optional<Stream> in = OpenStream(*listFile, "r", ShareMode::DenyNone);
  if (!in) return {{"<Can't open file>"}, false};
  ListingLines result{{}, true};
  char* buffer = nullptr;
  std::size_t room = 0;
  ssize_t n;
  // POSIX getline reuses and grows one buffer for every line, and that buffer is freed once after
  // the loop.
  while ((n = getline(&buffer, &room, in->file())) >= 0) {
    std::string line(buffer, static_cast<std::size_t>(n));
    TrimRight(kLineEnds, line);
    // Each line is cut to at most kArchiverFieldChars whole characters, so a taken line fits the
    // field it goes into.
    result.lines.emplace_back(CutWholeCharacters(line, kArchiverFieldChars));
  }
  std::free(buffer);
  return result;
}

std::vector<std::string> LeadingWords(std::string_view line, std::size_t count) {
  std::vector<std::string> words;
  // Stops early when the line runs out: "a b" asked for 10 words gives two.
  while (words.size() < count) {
    line.remove_prefix(SkipChars(kBlanks, line));
    if (line.empty()) break;
    const std::size_t end = FindAnyChar(kBlanks, line);
    words.emplace_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return words;
}

std::string ProgramOfCommand(std::string_view command) {
  command.remove_prefix(SkipChars(kBlanks, command));
  return FirstWord(command);
}

}  // namespace qx
