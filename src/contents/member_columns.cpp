#include "contents/member_columns.h"

#include <algorithm>

#include "frame/utf8_text.h"

namespace qx {
namespace {

// The pieces of a display line: the name and the date as shown, and the
// sizes after them, found by the widths the line was laid out with.
struct LinePieces {
  std::string_view name, date, sizes;
  std::size_t nameWidth, dateWidth;  // in characters
};

// Where a column that starts at `at` and shows `shown`, `characters` wide and
// padded to at least `least`, ends, with the blank after it.
std::size_t ColumnEnd(std::size_t at, std::string_view shown, std::size_t characters,
                      std::size_t least) {
  return at + shown.size() + (characters < least ? least - characters : 0) + 1;
}

LinePieces PiecesOf(const ArcEntry& entry) {
  const std::string_view line = entry.line;
  LinePieces p{};
  p.name = line.substr(0, entry.shownName);
  p.nameWidth = CountCharacters(p.name);
  const std::size_t dateAt =
      std::min(line.size(), ColumnEnd(0, p.name, p.nameWidth, kArcNameColumn));
  p.date = line.substr(dateAt, entry.date);
  p.dateWidth = CountCharacters(p.date);
  p.sizes = line.substr(std::min(line.size(), ColumnEnd(dateAt, p.date, p.dateWidth,
                                                        kArcDateColumn)));
  return p;
}

void AppendPadded(std::string& out, std::string_view text, std::size_t characters,
                  std::size_t width) {
  out.append(text);
  if (characters < width) out.append(width - characters, ' ');
}

}  // namespace

bool MemberColumns::measure(const ArcEntry& entry) {
  const LinePieces p = PiecesOf(entry);
  if (p.nameWidth <= name && p.dateWidth <= date) return false;
  name = std::max(name, p.nameWidth);
  date = std::max(date, p.dateWidth);
  return true;
}

std::string AlignedMemberLine(const ArcEntry& entry, const MemberColumns& columns) {
  const LinePieces p = PiecesOf(entry);
  std::string out;
  out.reserve(columns.name + columns.date + p.sizes.size() + 4);
  AppendPadded(out, p.name, p.nameWidth, columns.name);
  out += "  ";
  AppendPadded(out, p.date, p.dateWidth, columns.date);
  out += "  ";
  out.append(p.sizes);
  return out;
}

std::string MemberHeader(const MemberColumns& columns, bool packedSize) {
  std::string out;
  AppendPadded(out, "Name", 4, columns.name);
  out += "  ";
  AppendPadded(out, "Date", 4, columns.date);
  out += "  ";
  if (!packedSize) return out + "Size";
  AppendPadded(out, "Size", 4, 10);
  return out + " Packed";
}

}  // namespace qx
