/*
 * Reads and writes ARCHIVER.BB2, a run of 18-line entries with comment or blank lines allowed only
 * between entries. Loading locates the file and reads it piece by piece into entries, stopping
 * when an entry is cut short or lacks a list command. Saving formats the whole list and reads the
 * text back in memory, writing nothing unless every entry comes back equal. It then keeps a .BAK
 * copy of the old file and replaces the file atomically. ParseArchiverNumber reads every number
 * field, and the name-position line also carries rule words, parsed by ReadNamePosWords and
 * written by NamePosText.
 */
#include "archiver/archiver_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "archiver/signature_codec.h"
#include "frame/atomic_file.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/open_stream.h"
#include "frame/text_helpers.h"
#include "frame/user_directories.h"

namespace qx {

namespace {

// Characters a line is read with, its line feed included.
constexpr std::size_t kLineRoom = kArchiverLineBytes + 1;
// Lines per entry, matching the 18 lines described in kFormatNotes.
constexpr int kEntryLines = 18;

constexpr const char* kHeader =
    ";\n"
    "; ARCHIVER.BB2 file written by QX v%d.%02d\n"
    ";\n";
constexpr const char* kFormatNotes =
    ";format for this archiver.bb2 file (each entry has 18 lines):\n"
    ";\n"
    "; 1st line:  ID of archiver (like ARC, LHARC, PKZIP, etc.; human consumption)\n"
    "; 2nd line:  normal extension for archives (like ZIP, ARC, LZH; note no period)\n"
    "; 3rd line:  offset into file to signature\n"
    "; 4th line:  list command\n"
    "; 5th line:  extract command\n"
    "; 6th line:  extract w/ directories command\n"
    "; 7th line:  test archive command\n"
    "; 8th line:  add/create command\n"
    "; 9th line:  move command\n"
    ";10th line:  delete command\n"
    ";11th line:  signature (case sensitive, leading spaces count!)\n"
    ";12th line:  startlist string\n"
    ";13th line:  endlist string\n"
    ";14th line:  old size position  (all positions 0-based, -1 = not available)\n"
    ";15th line:  new size position\n"
    ";16th line:  file date position\n"
    ";17th line:  number of positions in dates (for \"03 June 92\" would be 3)\n"
    ";18th line:  file name position (absolutely required, of course)\n"
    ";\n"
    ";Refer to the ARCHIVER.BB2 that came with QX for more details.\n"
    ";\n"
    ";a semicolon denotes a comment.  they may appear at any point *except*\n"
    ";within the 18 lines of an archiver entry.\n"
    ";everything on the line after the semicolon is ignored.\n"
    ";\n";

// The next piece of a line: up to its line feed (kept) or kLineRoom characters.
std::optional<std::string> ReadPiece(std::FILE* file) {
  // A line longer than kLineRoom comes back in several pieces, each then counted as a line of its
  // own; a line of kArchiverLineBytes plus its feed fits one piece. None is returned only when end
  // of file comes before any character.
  std::string piece;
  int c;
  while (piece.size() < kLineRoom && (c = std::getc(file)) != EOF) {
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (piece.empty()) return std::nullopt;
  return piece;
}

// Used on command and number lines; the signature, start and end lines skip it, so they may hold
// ";".
std::string WithoutComment(std::string_view line) {
  return std::string(line.substr(0, line.find(';')));
}

std::string WithoutLineEnd(std::string text) { return TrimRight(kLineEnds, text); }

// Lines 1, 2 and 4 to 10: the text before any ";", trimmed.
std::string CommandText(std::string_view line) {
  // For example, " unzip -l ; list\n" gives "unzip -l".
  std::string text = WithoutLineEnd(WithoutComment(line));
  TrimRight(kBlanks, text);
  return TrimLeft(kBlanks, text);
}

std::optional<std::string> NoneWhenEmpty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

bool IsFiller(std::string_view line) {
  // A line that is empty once its comment is dropped; such lines are skipped only before an
  // entry's first line.
  std::string text = WithoutComment(line);
  return SkipChars(" \t\r\n", text) == text.size();
}

// Builds an entry from its 18 lines; none when line 4 is empty.
std::optional<ArcType> MakeEntry(const std::string (&line)[kEntryLines]) {
  ArcType t;
  t.id = CommandText(line[0]);
  t.extension = NoneWhenEmpty(CommandText(line[1]));
  t.sigOffset = ParseArchiverNumber(WithoutComment(line[2]));
  // The list, move and delete commands stay empty strings rather than none; an empty list command
  // rejects the entry.
  t.listCmd = CommandText(line[3]);
  if (t.listCmd->empty()) return std::nullopt;
  t.extractCmd = NoneWhenEmpty(CommandText(line[4]));
  t.extractDirsCmd = NoneWhenEmpty(CommandText(line[5]));
  t.testCmd = NoneWhenEmpty(CommandText(line[6]));
  t.addCmd = NoneWhenEmpty(CommandText(line[7]));
  t.moveCmd = CommandText(line[8]);
  t.deleteCmd = CommandText(line[9]);
  // The signature, start and end lines lose only their line end, so leading blanks and ";" remain
  // part of them.
  t.signature = DecodeSignature(WithoutLineEnd(line[10]));
  t.startList = WithoutLineEnd(line[11]);
  t.endList = WithoutLineEnd(line[12]);
  t.oldSizePos = ParseArchiverNumber(WithoutComment(line[13]));
  t.newSizePos = ParseArchiverNumber(WithoutComment(line[14]));
  t.datePos = ParseArchiverNumber(WithoutComment(line[15]));
  t.dateFields = ParseArchiverNumber(WithoutComment(line[16]));
  t.namePos = ParseArchiverNumber(WithoutComment(line[17]));
  // The name-position line is read twice, once for its number and once for the rule words after
  // it.
  ReadNamePosWords(WithoutComment(line[17]), t);
  return t;
}

// Reads entries until the file ends, an entry is cut short or its list command
// is empty; the entry being read then is dropped.
void ReadEntries(std::FILE* file, ArcTypeList& list) {
  // Filler lines are skipped before each entry, but once an entry starts, its next 17 pieces are
  // taken as they come, comment lines included. An entry cut off by end of file is dropped.
  for (;;) {
    std::string line[kEntryLines];
    std::optional<std::string> piece;
    while ((piece = ReadPiece(file)) && IsFiller(*piece)) {
    }
    if (!piece) return;
    line[0] = std::move(*piece);
    for (int i = 1; i < kEntryLines; ++i) {
      piece = ReadPiece(file);
      if (!piece) return;
      line[i] = std::move(*piece);
    }
    std::optional<ArcType> entry = MakeEntry(line);
    // An entry without a list command ends the whole read, so any entries after it are not loaded
    // either.
    if (!entry) return;
    list.entries.push_back(std::move(*entry));
  }
}

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += '\n';
}

void AppendNumber(std::string& out, std::int32_t value) { AppendLine(out, std::to_string(value)); }

// Writes the header and format notes, then each entry as a "; Entry #n (id)" comment followed by
// its 18 lines and a closing ";". Fields that are none print as empty lines.
std::string FormatFile(const ArcTypeList& list) {
  char header[128];
  // The header text takes its two version numbers from here.
  std::snprintf(header, sizeof header, kHeader, 1, 60);
  std::string out = header;
  out += kFormatNotes;
  int number = 0;
  for (const ArcType& t : list.entries) {
    out += "; Entry #" + std::to_string(++number);
    if (!t.id.empty()) out += " (" + t.id + ")";
    out += "\n;\n";
    AppendLine(out, t.id);
    AppendLine(out, t.extension.value_or(""));
    AppendNumber(out, t.sigOffset);
    for (const auto* text : {&t.listCmd, &t.extractCmd, &t.extractDirsCmd, &t.testCmd, &t.addCmd,
                             &t.moveCmd, &t.deleteCmd})
      AppendLine(out, text->value_or(""));
    // The signature is escape-coded, so any bytes it holds stay on one line.
    AppendLine(out, EncodeSignature(t.signature, kArchiverLineBytes));
    AppendLine(out, t.startList.value_or(""));
    AppendLine(out, t.endList.value_or(""));
    for (std::int32_t n : {t.oldSizePos, t.newSizePos, t.datePos, t.dateFields})
      AppendNumber(out, n);
    AppendLine(out, NamePosText(t));
    out += ";\n";
  }
  return out;
}

// The entry as reading it back gives it: on a line, none and empty text are one.
ArcType AsReadBack(ArcType t) {
  // Fields the reader turns from empty into none become none, and those it keeps as strings become
  // "", so an entry holding none and one holding "" compare equal after reading back.
  for (auto* text : {&t.extension, &t.extractCmd, &t.extractDirsCmd, &t.testCmd, &t.addCmd})
    if (text->value_or("").empty()) text->reset();
  for (auto* text : {&t.listCmd, &t.moveCmd, &t.deleteCmd, &t.startList, &t.endList})
    if (!*text) *text = "";
  return t;
}

// The number (from 1) of the first entry that `text` does not read back as it
// stands in `list`; 0 when every entry does.
int FirstEntryReadBackOtherwise(std::string text, const ArcTypeList& list) {
  // The formatted text is read back through fmemopen with the same ReadEntries that loading uses,
  // so anything the reader would lose shows up as a mismatch.
  ArcTypeList again;
  if (std::FILE* file = fmemopen(text.data(), text.size(), "r")) {
    ReadEntries(file, again);
    std::fclose(file);
  }
  int number = 1;
  auto read = again.entries.begin();
  for (const ArcType& t : list.entries) {
    // Entries are compared pairwise: if entry 2's list command reads back empty, reading stops
    // after entry 1, and 2 is returned.
    if (read == again.entries.end() || *read++ != AsReadBack(t)) return number;
    ++number;
  }
  // More entries read back than were written gives the number one past the last entry.
  return read == again.entries.end() ? 0 : number;
}

// "NAME.BB2" (any case) gives "NAME.BAK"; other names get no backup.
std::optional<std::string> BackupName(const std::string& name) {
  // "/home/u/ARCHIVER.bb2" gives "/home/u/ARCHIVER.BAK"; a "/" after the last dot means the dot
  // lies in a directory name, so that name gets no backup.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos ||
      strcasecmp(name.c_str() + dot, ".BB2") != 0)
    return std::nullopt;
  return name.substr(0, dot) + ".BAK";
}

// Whether `name` is the file the package shipped: in a data directory that
// LocateFile searches after the user's own configuration directory.
bool IsShippedFile(const std::string& name) {
  namespace fs = std::filesystem;
  // Both sides go through weakly_canonical so that differing spellings of one directory compare
  // equal; errors left in ec are not acted on.
  std::error_code ec;
  const fs::path directory = fs::weakly_canonical(fs::path(name).parent_path(), ec);
  const std::vector<std::string> searched = QxFileDirectories();
  // The first searched directory is the user's own, so only the directories after it count as
  // shipped.
  for (auto d = searched.begin() + 1; d < searched.end(); ++d)
    if (fs::weakly_canonical(*d, ec) == directory) return true;
  return false;
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
  std::optional<Stream> in = OpenStream(name, "rb", ShareMode::DenyNone);
  if (!in) return std::nullopt;
  return ReadRest(*in);
}

}  // namespace

namespace {

// Rule words in the name-position line; NameRule::Words has none, so it is the rule when no word
// names one.
constexpr std::pair<NameRule, std::string_view> kNameRuleWords[] = {
    {NameRule::Column, "column"}, {NameRule::Quoted, "quoted"}, {NameRule::Escaped, "escaped"},
    {NameRule::Columns, "columns"}};

constexpr std::string_view kLossyWord = "lossy";
constexpr std::string_view kMarkedWord = "marked";
constexpr std::string_view kCaretWord = "caret";

}  // namespace

void ReadNamePosWords(std::string_view line, ArcType& t) {
  // Steps past the signs and digits that ParseArchiverNumber reads, then scans the blank-separated
  // words after them. Unknown words are ignored, and the last rule word wins: "-3 column quoted
  // caret" sets Quoted and caret.
  std::size_t at = SkipChars(" \t+-", line);
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
  while (at < line.size()) {
    at += SkipChars(" \t\r\n", line.substr(at));
    const std::size_t end = std::min(line.find_first_of(" \t\r\n", at), line.size());
    const std::string_view word = line.substr(at, end - at);
    for (const auto& [rule, text] : kNameRuleWords)
      if (word == text) t.nameRule = rule;
    if (word == kLossyWord) t.lossyNames = true;
    if (word == kMarkedWord) t.markedNames = true;
    if (word == kCaretWord) t.caretNames = true;
    at = end;
  }
}

// Produces the form ReadNamePosWords reads back: the number, then the rule word unless the rule is
// Words, then one word per flag that is set.
std::string NamePosText(const ArcType& t) {
  std::string line = std::to_string(t.namePos);
  for (const auto& [rule, text] : kNameRuleWords)
    if (rule == t.nameRule) (line += ' ') += text;
  if (t.lossyNames) (line += ' ') += kLossyWord;
  if (t.markedNames) (line += ' ') += kMarkedWord;
  if (t.caretNames) (line += ' ') += kCaretWord;
  return line;
}

// Reads leading whitespace, one optional sign, then digits, and ignores whatever follows; no
// digits gives 0. The running value is capped at 2^32, so long digit runs cannot overflow, and the
// result is clamped to int32: "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
std::int32_t ParseArchiverNumber(std::string_view text) {
  std::size_t pos = SkipChars(" \t\r\n\f\v", text);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  long long value = 0;
  constexpr long long kCap = 1LL << 32;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    value = std::min(kCap, value * 10 + (text[pos] - '0'));
  if (negative) value = -value;
  value = std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value);
}

// Clears the list first. Returns -1 without a message when the file is found nowhere. Returns -2
// after telling the user when the file cannot be opened, is a directory or yields no entry.
// Returns 0 otherwise.
int LoadArchivers(ArcTypeList& list, Desktop& desktop, const std::string& name) {
  list = {};
  const std::optional<std::string> found = LocateFile(name);
  if (!found) return -1;
  std::optional<Stream> in = OpenStream(*found, "r", ShareMode::DenyNone);
  struct stat st;
  if (!in || fstat(fileno(in->file()), &st) != 0 || S_ISDIR(st.st_mode)) {
    Tell(desktop, kDesktopWindow, msg::kArchiverFileUnopened, *found);
    return -2;
  }
  // fileName is set before the read, so a list that loaded no entries still names the file it came
  // from.
  list.fileName = *found;
  ReadEntries(in->file(), list);
  if (list.empty()) {
    Tell(desktop, kDesktopWindow, msg::kArchiverFileUseless);
    return -2;
  }
  return 0;
}

bool SaveArchivers(ArcTypeList& list, Desktop& desktop) {
  // An empty list is never written, because a file without entries would fail to load next time.
  if (list.empty()) {
    Tell(desktop, kDesktopWindow, msg::kNoArchiversToSave);
    return false;
  }
  if (list.fileName.empty()) {
    Tell(desktop, kDesktopWindow, msg::kSavingArchiversToDefault);
    // Where it will be looked for: never the current directory.
    list.fileName = QxFileLocation(kArchiverFileName);
  }
  // Edits of the shipped file go to the user's own, which is found first from
  // then on: the package's file is not the user's to change.
  if (IsShippedFile(list.fileName)) {
    const std::string directory = UserConfigDirectory();
    std::error_code ec;
    // Errors creating the directory are not acted on here; a write that then fails shows in the
    // final result.
    std::filesystem::create_directories(directory, ec);
    // From here on the list names the user's file, so this save's backup and every later save go
    // there.
    list.fileName = directory + "/" + kArchiverFileName;
  }
  // A file that would read back other entries than these is not written.
  const std::string text = FormatFile(list);
  // The number shown to the user is the failing entry's position, counted from 1.
  if (const int bad = FirstEntryReadBackOtherwise(text, list)) {
    Tell(desktop, kDesktopWindow, msg::kEntryNotWritable, bad);
    return false;
  }
  // The old file stays whole until the new one replaces it in one step.
  if (const auto backup = BackupName(list.fileName))
    if (const auto old = ReadWholeFile(list.fileName)) WriteFileAtomic(*backup, *old);
  // The result is the new file's write alone; when it is false, the caller reads errno for the
  // reason.
  return WriteFileAtomic(list.fileName, text);
}

}  // namespace qx
