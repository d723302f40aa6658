#include "archiver/arc_entry.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace qx {
namespace {

ArcType Positions(int oldSize, int newSize, int date, int dateFields, int name) {
  ArcType t;
  t.oldSizePos = oldSize;
  t.newSizePos = newSize;
  t.datePos = date;
  t.dateFields = dateFields;
  t.namePos = name;
  return t;
}

TEST(CutListingLine, PicksWordsByPosition) {
  const struct {
    const char* line;
    ArcType type;
    std::optional<std::string> name;
    std::string date, oldSize;
    std::optional<std::string> newSize;
  } cases[] = {
      {"a.txt 03 June 92 1234", Positions(4, -1, 1, 3, 0), "a.txt", "03 June 92", "1234", {}},
      {"a.txt 03  June 92 1234", Positions(4, -1, 1, 3, 0), "a.txt", "03  June 92", "1234", {}},
      {"a.txt 03 June\t92 1234", Positions(-1, -1, 1, 2, 0), "a.txt", "03 June\t92", "", {}},
      {"a.txt 03 June 92 1234", Positions(-1, -1, 1, 24, 0), "a.txt", "03", "", {}},
      {"a.txt 03 June 92 1234", Positions(-1, -1, 1, 1, 0), "a.txt", "03", "", {}},
      {"a.txt 1234", Positions(1, -1, -1, 0, 1), std::nullopt, "", "1234", {}},
      {"a.txt", Positions(-1, -1, -1, 0, 0), "a.txt", "", "", {}},
      // The name stands last: it runs to the end of the line.
      {"100 2024-03-05 14:07 with  space.txt", Positions(0, -1, 1, 2, 3), "with  space.txt",
       "2024-03-05 14:07", "100", {}},
      {"100 Defl:N 6 94% 2024-03-05 14:07 9597bc8d a b", Positions(0, 2, 4, 2, 7), "a b",
       "2024-03-05 14:07", "100", "6"},
      // A name before other words is one word.
      {"a b 100", Positions(2, -1, -1, 0, 0), "a", "", "100", {}},
      // A line that ends early has no name.
      {"100 2024-03-05", Positions(0, -1, 1, 2, 3), std::nullopt, "2024-03-05", "100", {}},
  };
  for (const auto& c : cases) {
    const ListingWords words = CutListingLine(c.line, c.type);
    EXPECT_EQ(words.name ? std::optional<std::string>(*words.name) : std::nullopt, c.name) << c.line;
    EXPECT_EQ(words.date, c.date) << c.line;
    EXPECT_EQ(words.oldSize, c.oldSize) << c.line;
    EXPECT_EQ(words.newSize ? std::optional<std::string>(*words.newSize) : std::nullopt, c.newSize)
        << c.line;
  }
}

ArcType Ruled(NameRule rule, int name, const char* start = "--") {
  ArcType t = Positions(0, -1, -1, 0, name);
  t.nameRule = rule;
  t.startList = start;
  return t;
}

// The start line of a listing whose packed-size column may be blank.
constexpr const char* k7zStart = "------------------- ----- ----- ----  --------";

// Lines as the archivers print them, untrimmed, and the names they carry.
TEST(CutListingLine, NameRules) {
  const struct {
    std::string line;
    ArcType type;
    std::optional<std::string> name;
    bool exact;
    std::string hardLinkTarget = {};
  } cases[] = {
      // GNU tar, C-quoted: escapes decoded, a symbolic link's target dropped, a
      // hard link's kept apart.
      {R"(-rw-r--r-- u/g 1 2024-03-05 14:07 "a\tb \\ \351.txt")", Ruled(NameRule::Quoted, 5),
       "a\tb \\ \351.txt", true},
      {R"(lrwxrwxrwx u/g 0 2024-03-05 14:07 "./a -> b" -> "c")", Ruled(NameRule::Quoted, 5),
       "./a -> b", true},
      {R"(hrw-r--r-- u/g 0 2024-03-05 14:07 "  x" link to "y\tz")", Ruled(NameRule::Quoted, 5),
       "  x", true, "y\tz"},
      {R"(hrw-r--r-- u/g 0 2024-03-05 14:07 "x" link to "a\nb")", Ruled(NameRule::Quoted, 5),
       "x", true},
      {R"(-rw-r--r-- u/g 0 2024-03-05 14:07 "line\nfeed")", Ruled(NameRule::Quoted, 5),
       "line\nfeed", false},
      {R"(-rw-r--r-- u/g 0 2024-03-05 14:07 "broken)", Ruled(NameRule::Quoted, 5), "\"broken",
       false},
      // bsdtar: one blank before the name, escapes, links by their type letter.
      {R"(-rw-r--r--  0 u g 1 Mar  5 14:07   lead\\x\001 )", Ruled(NameRule::Escaped, 8),
       "  lead\\x\001 ", true},
      {R"(lrwxrwxrwx  0 u g 0 Mar  5 14:07 a -> b -> c)", Ruled(NameRule::Escaped, 8),
       "a -> b -> c", false},
      {R"(lrwxrwxrwx  0 u g 0 Mar  5 14:07 a b -> c)", Ruled(NameRule::Escaped, 8), "a b", true},
      {R"(-rw-r--r--  0 u g 0 Mar  5 14:07 a -> b.txt)", Ruled(NameRule::Escaped, 8),
       "a -> b.txt", true},
      {R"(-rw-r--r--  0 u g 0 Mar  5 14:07 h link to f)", Ruled(NameRule::Escaped, 8),
       "h link to f", false},
      {R"(hrw-r--r--  0 u g 0 Mar  5 14:07 h\\x link to f\\y)", Ruled(NameRule::Escaped, 8),
       "h\\x", true, "f\\y"},
      // The column of the start line's last field, blanks kept.
      {"1   2024   lead  ", Ruled(NameRule::Column, 2, "-- ----- ------"), "  lead  ", true},
      {"1   20245xlead", Ruled(NameRule::Column, 2, "-- ----- ------"), "xlead", false},
      {"1   2024", Ruled(NameRule::Column, 2, "-- ----- ------"), std::nullopt, true},
      // Every field by the start line's columns: blank fields keep their place.
      {"2024-03-05 14:07:09 ....A     3       a b ", Ruled(NameRule::Columns, 4, k7zStart),
       "a b ", true},
      {"                    ....A     3    1  x", Ruled(NameRule::Columns, 4, k7zStart), "x",
       true},
      {"2024-03-05 14:07:09 ....A 12345 123456x", Ruled(NameRule::Columns, 4, k7zStart), "x",
       false},
      {"2024-03-05 14:07:09 ....A     3", Ruled(NameRule::Columns, 4, k7zStart), std::nullopt,
       true},
  };
  for (const auto& c : cases) {
    const ListingWords words = CutListingLine(c.line, c.type);
    EXPECT_EQ(words.name, c.name) << c.line;
    if (words.name) EXPECT_EQ(words.nameExact, c.exact) << c.line;
    EXPECT_EQ(words.hardLinkTarget, c.hardLinkTarget) << c.line;
  }
}

TEST(CutListingLine, ColumnsReadEachFieldInItsPlace) {
  ArcType t = Ruled(NameRule::Columns, 4, k7zStart);
  t.oldSizePos = 2;
  t.newSizePos = 3;
  t.datePos = 0;
  t.dateFields = 1;
  const ListingWords solid = CutListingLine("                    ....A     3       a", t);
  EXPECT_EQ(solid.oldSize, "3");
  EXPECT_EQ(solid.date, "");
  EXPECT_FALSE(solid.newSize);
  const ListingWords full = CutListingLine("2024-03-05 14:07:09 ....A     3   11  a", t);
  EXPECT_EQ(full.date, "2024-03-05 14:07:09");
  EXPECT_EQ(full.newSize, "11");
  EXPECT_EQ(full.name, "a");
}

TEST(FormatArcEntry, FixedColumnsWithNameFirst) {
  EXPECT_EQ(FormatArcEntry({"a.txt", std::nullopt, "03 June 92", "1234"}),
            "a.txt           03 June 92      1234      ");
  EXPECT_EQ(FormatArcEntry({"a.txt", std::nullopt, "", ""}), "a.txt" + std::string(37, ' '));
  EXPECT_EQ(FormatArcEntry({"ünï.txt", std::nullopt, "", ""}), "ünï.txt" + std::string(35, ' '));
  EXPECT_EQ(FormatArcEntry({"a.txt", "6", "", ""}), "a.txt" + std::string(37, ' ') + " 6");
  // Long dates and sizes are kept whole; the display name stops at 256 bytes.
  EXPECT_EQ(FormatArcEntry({"n", std::nullopt, "2024-03-05 14:07:09", "12345678901"}),
            "n               2024-03-05 14:07:09 12345678901");
  EXPECT_EQ(FormatArcEntry({std::string(300, 'x'), std::nullopt, "", ""}).size(), 256u + 27u);
  // Control characters are shown as "?"; a name that is not exact says so.
  EXPECT_EQ(FormatArcEntry({"a\tb", std::nullopt, "", "", false}),
            "a?b" + std::string(39, ' ') + "  [name not exact]");
}

}  // namespace
}  // namespace qx
