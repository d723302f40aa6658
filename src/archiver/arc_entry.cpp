#include "archiver/arc_entry.h"

#include <algorithm>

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

}  // namespace

std::int32_t MaxListingPos(const ArcType& type) {
  return std::max({type.oldSizePos, type.newSizePos, type.datePos, type.namePos});
}

ListingWords CutListingLine(std::string_view line, const ArcType& type) {
  ListingWords words;
  const std::int32_t maxPos = MaxListingPos(type);
  const bool nameToEnd = NameRunsToEnd(type);
  std::size_t at = 0;
  // Finds the next word: its start in `start`, `at` left at the blank after it.
  auto nextWord = [&](std::size_t& start) {
    at += SkipChars(kBlanks, line.substr(at));
    if (at >= line.size()) return false;
    start = at;
    at = std::min(line.find(' ', at), line.size());
    return true;
  };
  for (std::int32_t pos = 0; pos <= maxPos; ++pos) {
    std::size_t start;
    if (!nextWord(start)) break;
    const std::string_view word = line.substr(start, at - start);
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
      words.date = line.substr(start, at - start);
    } else if (pos == type.namePos) {
      if (nameToEnd) {
        words.name = line.substr(start);
        break;
      }
      words.name = word;
    }
  }
  return words;
}

void AppendArcEntry(std::string& out, const ListingWords& words) {
  AppendColumn(out, CutWholeCharacters(*words.name, kNameShown), kNameColumn);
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
}

std::string FormatArcEntry(const ListingWords& words) {
  std::string out;
  AppendArcEntry(out, words);
  return out;
}

ArcEntry ArcEntryList::operator[](std::size_t i) const {
  const Span& s = spans_[i];
  const std::string_view text(text_);
  return {text.substr(s.line, s.lineLength), text.substr(s.name, s.nameLength)};
}

void ArcEntryList::reserve(std::size_t bytes) { text_.reserve(bytes); }

void ArcEntryList::add(const ListingWords& words) {
  const std::size_t start = text_.size();
  AppendArcEntry(text_, words);
  Span span{start, start, static_cast<std::uint32_t>(text_.size() - start),
            static_cast<std::uint32_t>(words.name->size())};
  // The line begins with the whole name unless the name was cut for showing.
  if (std::string_view(text_).substr(start, span.nameLength) != *words.name) {
    span.name = text_.size();
    text_ += *words.name;
  }
  spans_.push_back(span);
}

}  // namespace qx
