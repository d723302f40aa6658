// The member list in columns: names and dates of any width, shown names that
// differ from the member's (control characters, non-ASCII), a blank date.
#include "contents/member_columns.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Widths come from the widest shown text: 20 from longName, 16 from "2024-03-05 14:07".
TEST(MemberColumnsTest, NamesAndDatesPaddedToTheWidestShown) {
  ArcEntryList entries;
  const std::string longName(20, 'n');
  entries.add({"a", std::nullopt, "2024-03-05 14:07", "1"});
  entries.add({longName, "9", "2024-03-05 14:07", "12345"});
  entries.add({"a\tb", std::nullopt, "", "7", false});                     // shown as "a?b"
  entries.add({"\xC3\xBCn\xC3\xAF", std::nullopt, "5 June 92", "22"});  // "ünï"
  MemberColumns columns;
  for (const ArcEntry entry : entries) columns.measure(entry);
  EXPECT_EQ(columns.name, 20u);
  EXPECT_EQ(columns.date, 16u);
  // Measuring an entry already counted changes no width, so measure returns false.
  EXPECT_FALSE(columns.measure(entries[0]));

  const auto padded = [](const std::string& text, std::size_t blanks) {
    return text + std::string(blanks, ' ');
  };
  // Each name field is its width plus two blanks, 22 here ("a" + 21), and each date field is 16 +
  // 2; the size field is 10 wide.
  EXPECT_EQ(AlignedMemberLine(entries[0], columns),
            padded("a", 21) + "2024-03-05 14:07  " + padded("1", 9));
  EXPECT_EQ(AlignedMemberLine(entries[1], columns),
            longName + "  2024-03-05 14:07  " + padded("12345", 5) + " 9");
  EXPECT_EQ(AlignedMemberLine(entries[2], columns),
            padded("a?b", 19) + padded("", 18) + padded("7", 9) + std::string(kNameNotExact));
  // "ünï" is six bytes but three shown characters, so it gets 19 blanks, like "a?b"; the width
  // counts shown characters, not bytes.
  EXPECT_EQ(AlignedMemberLine(entries[3], columns),
            padded("\xC3\xBCn\xC3\xAF", 19) + padded("5 June 92", 9) + padded("22", 8));
  // The header pads to the same fields; "Packed" is added only when the second argument is true.
  EXPECT_EQ(MemberHeader(columns, false), padded("Name", 18) + padded("Date", 14) + "Size");
  EXPECT_EQ(MemberHeader(columns, true),
            padded("Name", 18) + padded("Date", 14) + "Size       Packed");
}

}  // namespace
}  // namespace qx
