// Which entries the member list shows, in what order, and which entry a
// change of the selection makes current.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contents/member_list.h"
#include "support/arc_entries.h"

namespace qx {
namespace {

using test::EntriesNamed;

TEST(MemberListTest, TheMaskIsOnePatternAndTheListIsSorted) {
  const ArcEntryList entries =
      EntriesNamed({"b.txt", "a.doc", "c.TXT", "x.txt;y.doc", "dir/d.txt", "a.txt"});
  EXPECT_EQ(ShownEntries(entries, "*", false, {}),
            (std::vector<std::size_t>{1, 5, 0, 2, 4, 3}));
  EXPECT_EQ(ShownEntries(entries, "*.txt", false, {}), (std::vector<std::size_t>{5, 0, 2, 4}));
  EXPECT_EQ(ShownEntries(entries, "*.txt", true, {}), (std::vector<std::size_t>{4, 2, 0, 5}));
  // ";" is an ordinary character here, not a list separator.
  EXPECT_EQ(ShownEntries(entries, "*.txt;*.doc", false, {}), (std::vector<std::size_t>{3}));
  EXPECT_EQ(ShownEntries(entries, "*.zip", false, {}), std::vector<std::size_t>{});
  // With a "/" the mask is matched against the whole name.
  EXPECT_EQ(ShownEntries(entries, "dir/*", false, {}), (std::vector<std::size_t>{4}));
}

// The sort compares the lines' first bytes as a number before their text:
// it must order as the lines do, with long shared beginnings, bytes past
// 0x7f, lines that end inside the first bytes, and equal lines kept in the
// archiver's order, both ways, also when a large list is sorted in halves.
TEST(MemberListTest, TheSortOrdersAsTheLinesDo) {
  ArcEntryList large;  // enough to be sorted in two halves, with many equal lines
  for (unsigned i = 0; i < 60000; ++i)
    large.add(ListingWords{"dir" + std::to_string(i * 7919 % 13) + "/member " +
                               std::to_string(i * 104729 % 20000) + ".txt",
                           std::nullopt, "d", "1"});
  const ArcEntryList small =
      EntriesNamed({"folder/sub/b.txt", "folder/sub/a.txt", "folder/sub/a.txt", "folder/su", "f",
                    "folder/sub/\xc3\xa9.txt", "folder/sub/z.txt", "folder/sub/a.txt", "F",
                    "folder/sub/", "\xc3\xa9t\xc3\xa9.txt", "zeta.txt"});
  for (const ArcEntryList* entries : std::vector<const ArcEntryList*>{&small, &large})
    for (const bool descending : {false, true}) {
      std::vector<std::size_t> want(entries->size());
      for (std::size_t i = 0; i < want.size(); ++i) want[i] = i;
      std::stable_sort(want.begin(), want.end(), [&](std::size_t a, std::size_t b) {
        const std::string_view lineA = (*entries)[a].line, lineB = (*entries)[b].line;
        return descending ? lineB < lineA : lineA < lineB;
      });
      EXPECT_EQ(ShownEntries(*entries, "*", descending, {}), want)
          << entries->size() << (descending ? " descending" : "");
    }
}

TEST(MemberListTest, FoldersMatchByTheirNameAndABackslashIsOrdinary) {
  const ArcEntryList entries = EntriesNamed({"dir/", "dir/sub/", "back\\slash.txt", "notes.txt/"});
  EXPECT_EQ(ShownEntries(entries, "*.txt", false, {}), (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(ShownEntries(entries, "su?", false, {}), (std::vector<std::size_t>{1}));
  EXPECT_EQ(ShownEntries(entries, "back\\*", false, {}), (std::vector<std::size_t>{2}));
  EXPECT_EQ(ShownEntries(entries, "back/*", false, {}), (std::vector<std::size_t>{}));
}

TEST(MemberListTest, AQuitMetWhilePumpingEndsTheFill) {
  ArcEntryList entries;
  for (int i = 0; i < 10000; ++i)
    entries.add(ListingWords{"m" + std::to_string(i), std::nullopt, "d", "1"});
  int pumps = 0;
  EXPECT_FALSE(ShownEntries(entries, "*", false, [&] { return ++pumps == 2; }));
  EXPECT_EQ(pumps, 2);
}

TEST(MemberListTest, TheNewlyAddedMemberBecomesCurrent) {
  struct Case {
    std::vector<std::size_t> selected, old;
    std::optional<std::size_t> current;
  };
  for (const Case& c : {
           Case{{4}, {}, 4},           // a first click
           Case{{1, 4}, {4}, 1},       // added above the old one: it wins
           Case{{1, 4, 7}, {1, 4}, 7},  // added below
           Case{{1, 7}, {1, 4, 7}, 7},  // one taken away: the last selected
           Case{{1, 4}, {}, 4},        // from nothing: the last selected
           Case{{}, {3}, std::nullopt},
       }) {
    const SelectionOutcome outcome = ApplySelection(c.selected, c.old);
    EXPECT_EQ(outcome.marked, c.selected);
    EXPECT_EQ(outcome.current, c.current);
  }
}

}  // namespace
}  // namespace qx
