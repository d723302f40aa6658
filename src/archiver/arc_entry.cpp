#include "archiver/arc_entry.h"

#include <algorithm>

#include "archiver/listed_name.h"
#include "frame/case_fold.h"
#include "frame/text_helpers.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr std::int32_t kMaxDateFields = 24;
constexpr std::size_t kNameColumn = 15;
constexpr std::size_t kNameShown = 256;
constexpr std::size_t kDateColumn = 15;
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

// Pads to `width` characters, not bytes, so that columns after a non-ASCII
// name line up.
void AppendColumn(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t characters = CountCharacters(text);
  if (characters < width) out.append(width - characters, ' ');
}

// Where the start line's last field begins: the names' column.
std::optional<std::size_t> NameColumn(const ArcType& type) {
  if (!type.startList) return std::nullopt;
  const std::string_view start = *type.startList;
  const std::size_t lastBlank = start.find_last_of(' ', start.find_last_not_of(' '));
  return lastBlank == std::string_view::npos ? 0 : lastBlank + 1;
}

constexpr std::string_view kHardLinkMarker = " link to ";

// The name at `start` of the line, running to its end, read by the entry's rule.
void SetRuledName(ListingWords& words, std::string_view line, std::size_t start,
                  std::size_t previousEnd, const ArcType& type) {
  ListedName listed;
  switch (type.nameRule) {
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
    default: listed = {std::string(line.substr(start)), true}; break;
  }
  words.name = std::move(listed.name);
  words.nameExact = listed.exact;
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

ListingWords CutListingLine(std::string_view line, const ArcType& type) {
  ListingWords words;
  std::optional<std::size_t> column;
  if (type.nameRule == NameRule::Column) {
    column = NameColumn(type);
    if (!column || line.size() <= *column) return words;
  }
  const std::string_view wordsPart = column ? TrimmedText(line.substr(0, *column)) : line;
  const std::int32_t maxPos = MaxListingPos(type);
  const bool nameToEnd = NameRunsToEnd(type);
  std::size_t at = 0;
  std::size_t previousEnd = 0;  // where the word before the current one ends
  // Finds the next word: its start in `start`, `at` left at the blank after it.
  auto nextWord = [&](std::size_t& start) {
    previousEnd = at;
    at += SkipChars(kBlanks, wordsPart.substr(at));
    if (at >= wordsPart.size()) return false;
    start = at;
    at = std::min(wordsPart.find(' ', at), wordsPart.size());
    return true;
  };
  for (std::int32_t pos = 0; pos <= maxPos; ++pos) {
    std::size_t start;
    if (!nextWord(start)) break;
    const std::string_view word = wordsPart.substr(start, at - start);
    if (pos == type.newSizePos) {
      words.newSize = word;
    } else if (pos == type.oldSizePos) {
      words.oldSize = word;
    } else if (pos == type.datePos) {
      for (std::int32_t more = 1; DateHasMoreWords(type) && more < type.dateFields; ++more) {
        std::size_t ignored;
        const std::size_t end = at;
        if (!nextWord(ignored)) {
          at = end;
          break;
        }
        ++pos;
      }
      words.date = wordsPart.substr(start, at - start);
    } else if (pos == type.namePos && !column) {
      if (nameToEnd) {
        SetRuledName(words, wordsPart, start, previousEnd, type);
        break;
      }
      words.name = std::string(word);
    }
  }
  if (column) {
    // A field too wide for its column runs into the name's: the name's start
    // is then unknown.
    words.name = std::string(line.substr(*column));
    words.nameExact = *column == 0 || line[*column - 1] == ' ';
  }
  if (type.lossyNames && words.name && words.name->find('?') != std::string::npos)
    words.nameExact = false;
  return words;
}

void AppendArcEntry(std::string& out, const ListingWords& words) {
  AppendColumn(out, ShownName(CutWholeCharacters(*words.name, kNameShown)), kNameColumn);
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
}

std::string FormatArcEntry(const ListingWords& words) {
  std::string out;
  AppendArcEntry(out, words);
  return out;
}

ArcEntry ArcEntryList::operator[](std::size_t i) const {
  const Span& s = spans_[i];
  const std::string_view text(text_);
  return {text.substr(s.line, s.lineLength), text.substr(s.name, s.nameLength), s.exact};
}

void ArcEntryList::reserve(std::size_t bytes) { text_.reserve(bytes); }

void ArcEntryList::add(const ListingWords& words) {
  const std::size_t start = text_.size();
  AppendArcEntry(text_, words);
  Span span{start, start, static_cast<std::uint32_t>(text_.size() - start),
            static_cast<std::uint32_t>(words.name->size()), words.nameExact};
  // The line begins with the whole name unless the name was cut for showing.
  if (std::string_view(text_).substr(start, span.nameLength) != *words.name) {
    span.name = text_.size();
    text_ += *words.name;
  }
  spans_.push_back(span);
}

}  // namespace qx
