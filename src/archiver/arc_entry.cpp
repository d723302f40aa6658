#include "archiver/arc_entry.h"

#include <algorithm>
#include <cstring>

#include "archiver/listed_name.h"
#include "frame/case_fold.h"
#include "frame/text_helpers.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr std::int32_t kMaxDateFields = 24;
constexpr std::size_t kNameColumn = kArcNameColumn;
constexpr std::size_t kNameShown = 256;
constexpr std::size_t kDateColumn = kArcDateColumn;
constexpr std::size_t kSizeColumn = 10;

bool DateHasMoreWords(const ArcType& type) {
  return type.dateFields > 1 && type.dateFields < kMaxDateFields;
}

// The last word position the date may take.
std::int32_t LastDatePos(const ArcType& type) {
  if (type.datePos < 0) return -1;
  return type.datePos + (DateHasMoreWords(type) ? type.dateFields - 1 : 0);
}

bool NameRunsToEnd(const ArcType& type) {
  return type.namePos > std::max({type.oldSizePos, type.newSizePos, LastDatePos(type)});
}

// Whether every byte is printable ASCII: then bytes are characters, and the
// text is shown as it is.
bool PlainAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

// Pads to `width` characters, not bytes, so that columns after a non-ASCII
// name line up.
void AppendColumn(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t characters = PlainAscii(text) ? text.size() : CountCharacters(text);
  if (characters < width) out.append(width - characters, ' ');
}

// Where the start line's last field begins: the names' column.
std::optional<std::size_t> NameColumn(const ArcType& type) {
  if (!type.startList) return std::nullopt;
  const std::string_view start = *type.startList;
  const std::size_t lastBlank = start.find_last_of(' ', start.find_last_not_of(' '));
  return lastBlank == std::string_view::npos ? 0 : lastBlank + 1;
}

// Where each field (a run of non-blanks) of the start line begins.
std::vector<std::size_t> FieldStarts(const ArcType& type) {
  std::vector<std::size_t> starts;
  if (!type.startList) return starts;
  const std::string_view start = *type.startList;
  for (std::size_t at = 0; at < start.size(); ++at)
    if (start[at] != ' ' && (at == 0 || start[at - 1] == ' ')) starts.push_back(at);
  return starts;
}

// The name as the list shows it: control characters and bytes that are not
// UTF-8 become "?", which takes one column as they would not.
std::string ShownName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Char c = DecodeUtf8(name, at);
    if (c.code >= kRawByte || c.code < 0x20 || c.code == 0x7f)
      shown += '?';
    else
      shown += name.substr(at, c.length);
    at += c.length;
  }
  return shown;
}

}  // namespace

std::int32_t MaxListingPos(const ArcType& type) {
  return std::max({type.oldSizePos, type.newSizePos, type.datePos, type.namePos});
}

std::string_view TrimmedText(std::string_view text) {
  const std::size_t start = SkipChars(kBlanks, text);
  std::size_t end = text.size();
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(start, end - start);
}

bool CutsUntrimmed(const ArcType& type) { return type.nameRule != NameRule::Words; }

ListingCutter::ListingCutter(const ArcType& type)
    : type_(type), maxPos_(MaxListingPos(type)), nameToEnd_(NameRunsToEnd(type)) {
  if (type.nameRule == NameRule::Column) nameColumn_ = NameColumn(type);
  if (type.nameRule == NameRule::Columns) fieldStarts_ = FieldStarts(type);
}

// The name at `start` of the line, running to its end, read by the entry's rule.
void ListingCutter::setRuledName(ListingWords& words, std::string_view line, std::size_t start,
                                 std::size_t previousEnd) {
  ListedName listed;
  switch (type_.nameRule) {
    case NameRule::Quoted: listed = DecodeQuotedName(line.substr(start)); break;
    case NameRule::Escaped: {
      // One blank parts the name from the word before it; the rest are the name's.
      const std::size_t from = start == 0 ? 0 : std::min(start, previousEnd + 1);
      const char kind = line.empty() ? ' ' : line[0];
      std::optional<std::string_view> marker;
      if (kind == 'l') marker = " -> ";
      if (kind == 'h') marker = kHardLinkMarker;
      listed = DecodeEscapedName(line.substr(from), marker);
      // Some formats mark no hard link by its type letter, only by the text.
      if (!marker && line.find(kHardLinkMarker, from) != std::string_view::npos)
        listed.exact = false;
      break;
    }
    default:
      words.name = line.substr(start);
      return;
  }
  decoded_ = std::move(listed.name);
  words.name = decoded_;
  words.nameExact = listed.exact;
  decodedTarget_ = std::move(listed.hardLinkTarget);
  words.hardLinkTarget = decodedTarget_;
}

// NameRule::Columns: word k is what stands under the start line's field k,
// blanks trimmed; a date of several words spans as many fields.
void ListingCutter::cutByFields(std::string_view line, ListingWords& words) const {
  const std::size_t fields = fieldStarts_.size();
  auto startOf = [&](std::int32_t pos) { return std::min(fieldStarts_[pos], line.size()); };
  auto endOf = [&](std::int32_t pos) {
    return pos + 1 < static_cast<std::int32_t>(fields) ? startOf(pos + 1) : line.size();
  };
  auto field = [&](std::int32_t from, std::int32_t to) {
    if (from < 0 || from >= static_cast<std::int32_t>(fields)) return std::string_view();
    to = std::min(to, static_cast<std::int32_t>(fields) - 1);
    return TrimmedText(line.substr(startOf(from), endOf(to) - startOf(from)));
  };
  if (const std::string_view newSize = field(type_.newSizePos, type_.newSizePos); !newSize.empty())
    words.newSize = newSize;
  if (type_.oldSizePos != type_.newSizePos) words.oldSize = field(type_.oldSizePos, type_.oldSizePos);
  if (type_.datePos != type_.newSizePos && type_.datePos != type_.oldSizePos)
    words.date = field(type_.datePos, LastDatePos(type_));
  const std::int32_t namePos = type_.namePos;
  if (namePos < 0 || namePos >= static_cast<std::int32_t>(fields) || namePos == type_.newSizePos ||
      namePos == type_.oldSizePos || namePos == type_.datePos)
    return;
  const std::size_t column = fieldStarts_[namePos];
  if (line.size() <= column) return;
  if (namePos + 1 < static_cast<std::int32_t>(fields)) {
    const std::string_view name = field(namePos, namePos);
    if (!name.empty()) words.name = name;
    return;
  }
  // A field too wide for its column runs into the name's: the name's start
  // is then unknown.
  words.name = line.substr(column);
  words.nameExact = column == 0 || line[column - 1] == ' ';
}

ListingWords ListingCutter::cut(std::string_view line) {
  ListingWords words;
  if (type_.nameRule == NameRule::Columns) {
    cutByFields(line, words);
  } else {
    const std::optional<std::size_t>& column = nameColumn_;
    if (type_.nameRule == NameRule::Column && (!column || line.size() <= *column)) return words;
    const std::string_view wordsPart = column ? TrimmedText(line.substr(0, *column)) : line;
    std::size_t at = 0;
    std::size_t previousEnd = 0;  // where the word before the current one ends
    // Finds the next word: its start in `start`, `at` left at the blank after it.
    auto nextWord = [&](std::size_t& start) {
      previousEnd = at;
      while (at < wordsPart.size() && (wordsPart[at] == ' ' || wordsPart[at] == '\t')) ++at;
      if (at >= wordsPart.size()) return false;
      start = at;
      const void* blank = std::memchr(wordsPart.data() + at, ' ', wordsPart.size() - at);
      at = blank ? static_cast<std::size_t>(static_cast<const char*>(blank) - wordsPart.data())
                 : wordsPart.size();
      return true;
    };
    for (std::int32_t pos = 0; pos <= maxPos_; ++pos) {
      std::size_t start;
      if (!nextWord(start)) break;
      const std::string_view word = wordsPart.substr(start, at - start);
      if (pos == type_.newSizePos) {
        words.newSize = word;
      } else if (pos == type_.oldSizePos) {
        words.oldSize = word;
      } else if (pos == type_.datePos) {
        for (std::int32_t more = 1; DateHasMoreWords(type_) && more < type_.dateFields; ++more) {
          std::size_t ignored;
          const std::size_t end = at;
          if (!nextWord(ignored)) {
            at = end;
            break;
          }
          ++pos;
        }
        words.date = wordsPart.substr(start, at - start);
      } else if (pos == type_.namePos && !column) {
        if (nameToEnd_) {
          setRuledName(words, wordsPart, start, previousEnd);
          break;
        }
        words.name = word;
      }
    }
    if (column) {
      // A field too wide for its column runs into the name's: the name's start
      // is then unknown.
      words.name = line.substr(*column);
      words.nameExact = *column == 0 || line[*column - 1] == ' ';
    }
  }
  if (type_.lossyNames && words.name && words.name->find_first_of("?*") != std::string_view::npos)
    words.nameExact = false;
  if (type_.markedNames && words.name && words.name->find('\xff') != std::string_view::npos)
    words.nameExact = false;
  if (type_.caretNames && words.name && words.name->find('^') != std::string_view::npos)
    words.nameExact = false;
  return words;
}

ListingWords CutListingLine(std::string_view line, const ArcType& type) {
  thread_local std::string decoded;
  thread_local std::string decodedTarget;
  ListingCutter cutter(type);
  ListingWords words = cutter.cut(line);
  if (words.name && !words.name->empty() &&
      (words.name->data() < line.data() || words.name->data() >= line.data() + line.size())) {
    decoded = std::string(*words.name);
    words.name = decoded;
  }
  decodedTarget = std::string(words.hardLinkTarget);
  words.hardLinkTarget = decodedTarget;
  return words;
}

std::size_t AppendArcEntry(std::string& out, const ListingWords& words) {
  const std::string_view name = *words.name;
  std::size_t shown = name.size();
  if (name.size() <= kNameShown && PlainAscii(name)) {
    AppendColumn(out, name, kNameColumn);
  } else {
    const std::string cut = ShownName(CutWholeCharacters(name, kNameShown));
    shown = cut.size();
    AppendColumn(out, cut, kNameColumn);
  }
  out += ' ';
  // Dates and sizes are padded but never cut: a cut would show another time
  // ("2024-03-05 14:07" is 16 characters) or another size.
  AppendColumn(out, words.date, kDateColumn);
  out += ' ';
  AppendColumn(out, words.oldSize, kSizeColumn);
  if (words.newSize) {
    out += ' ';
    out += *words.newSize;
  }
  if (!words.nameExact) out += kNameNotExact;
  return shown;
}

std::string FormatArcEntry(const ListingWords& words) {
  std::string out;
  AppendArcEntry(out, words);
  return out;
}

namespace {

// Where a column that starts at `at` and shows `shown`, `characters` wide and
// padded to at least `least`, ends, with the blank after it.
std::size_t ColumnEnd(std::size_t at, std::string_view shown, std::size_t characters,
                      std::size_t least) {
  return at + shown.size() + (characters < least ? least - characters : 0) + 1;
}

}  // namespace

ArcEntryColumns ColumnsOf(const ArcEntry& entry) {
  const std::string_view line = entry.line;
  ArcEntryColumns c;
  c.name = line.substr(0, entry.shownName);
  c.nameWidth = CountCharacters(c.name);
  const std::size_t dateAt =
      std::min(line.size(), ColumnEnd(0, c.name, c.nameWidth, kNameColumn));
  c.date = line.substr(dateAt, entry.date);
  c.dateWidth = CountCharacters(c.date);
  c.sizes = line.substr(std::min(line.size(), ColumnEnd(dateAt, c.date, c.dateWidth,
                                                        kDateColumn)));
  return c;
}

ArcEntrySizes SizesOf(const ArcEntry& entry) {
  std::string_view sizes = ColumnsOf(entry).sizes;
  if (!entry.exact && sizes.ends_with(kNameNotExact))
    sizes.remove_suffix(kNameNotExact.size());
  ArcEntrySizes result{sizes.substr(0, entry.oldSize), std::nullopt};
  // The old size is padded to its column; a new size follows one blank after.
  const std::size_t newAt = ColumnEnd(0, result.oldSize, CountCharacters(result.oldSize),
                                      kSizeColumn);
  if (newAt <= sizes.size()) result.newSize = sizes.substr(newAt);
  return result;
}

ArcEntry ArcEntryList::operator[](std::size_t i) const {
  const Span& s = spans_[i];
  const std::string_view text(blocks_[s.block]);
  return {text.substr(s.line, s.lineLength), text.substr(s.name, s.nameLength), s.exact,
          s.shownName, s.date, s.oldSize, text.substr(s.name + s.nameLength, s.targetLength)};
}

void ArcEntryList::reserve(std::size_t bytes) {
  if (blocks_.empty()) blocks_.emplace_back();
  blocks_.back().reserve(std::min(bytes, kBlockLimit));
}

std::string& ArcEntryList::openBlock() {
  if (blocks_.empty() || blocks_.back().size() >= kBlockLimit) blocks_.emplace_back();
  return blocks_.back();
}

void ArcEntryList::recordLine(std::size_t start, std::string_view name, bool exact,
                              std::size_t shownName, std::size_t date, std::size_t oldSize,
                              std::string_view hardLinkTarget) {
  std::string& text = blocks_.back();
  if (hardLinkTarget.size() > UINT16_MAX) hardLinkTarget = {};
  Span span{static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(start),
            static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size() - start),
            static_cast<std::uint32_t>(name.size()), static_cast<std::uint16_t>(shownName),
            static_cast<std::uint16_t>(std::min<std::size_t>(date, UINT16_MAX)),
            static_cast<std::uint16_t>(std::min<std::size_t>(oldSize, UINT16_MAX)),
            static_cast<std::uint16_t>(hardLinkTarget.size()), exact};
  // The line begins with the whole name unless the name was cut for showing;
  // a hard link's target follows a name of its own.
  if (!hardLinkTarget.empty() || std::string_view(text).substr(start, span.nameLength) != name) {
    span.name = static_cast<std::uint32_t>(text.size());
    text += name;
    text += hardLinkTarget;
  }
  spans_.push_back(span);
}

void ArcEntryList::add(const ListingWords& words) {
  std::string& text = openBlock();
  const std::size_t start = text.size();
  const std::size_t shown = AppendArcEntry(text, words);
  recordLine(start, *words.name, words.nameExact, shown, words.date.size(),
             words.oldSize.size(), words.hardLinkTarget);
}

void ArcEntryList::addCopy(const ArcEntry& entry) {
  std::string& text = openBlock();
  const std::size_t start = text.size();
  text += entry.line;
  recordLine(start, entry.name, entry.exact, entry.shownName, entry.date, entry.oldSize,
             entry.hardLinkTarget);
}

void ArcEntryList::append(ArcEntryList&& more) {
  const auto firstBlock = static_cast<std::uint32_t>(blocks_.size());
  for (std::string& block : more.blocks_) blocks_.push_back(std::move(block));
  for (Span span : more.spans_) {
    span.block += firstBlock;
    spans_.push_back(span);
  }
  more = ArcEntryList();
}

void ArcEntryList::shrinkToFit() {
  if (blocks_.empty()) return;
  std::string& last = blocks_.back();
  if (last.capacity() > last.size() + last.size() / 4) last.shrink_to_fit();
}

}  // namespace qx
