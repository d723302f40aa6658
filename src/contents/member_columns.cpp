/*
 * Lays out member rows as aligned text columns: measure widens a MemberColumns over the entries,
 * then AlignedMemberLine and MemberHeader pad name and date to those widths, so every entry should
 * be measured before lines are made.
 */
#include "contents/member_columns.h"

#include <algorithm>

namespace qx {
namespace {

// Pads by `characters`, the text's counted width, not its byte size; text wider than `width` is
// appended whole.
void AppendPadded(std::string& out, std::string_view text, std::size_t characters,
                  std::size_t width) {
  out.append(text);
  if (characters < width) out.append(width - characters, ' ');
}

}  // namespace

bool MemberColumns::measure(const ArcEntry& entry) {
  const ArcEntryColumns p = ColumnsOf(entry);
  // True only when a column grows, e.g. name width 12 against 10.
  if (p.nameWidth <= name && p.dateWidth <= date) return false;
  name = std::max(name, p.nameWidth);
  date = std::max(date, p.dateWidth);
  return true;
}

std::string AlignedMemberLine(const ArcEntry& entry, const MemberColumns& columns) {
  const ArcEntryColumns p = ColumnsOf(entry);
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
  // "Size" is padded to ten so " Packed" starts after it.
  AppendPadded(out, "Size", 4, 10);
  return out + " Packed";
}

}  // namespace qx
