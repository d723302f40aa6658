#include "archiver/archiver_selection.h"

#include <string>

#include <gtest/gtest.h>

namespace qx {
namespace {

// The id of an unusable entry is cut to 12 bytes for its row, but never
// inside a character.
TEST(ArchiverSelection, UnusableIdIsCutAtWholeCharacters) {
  const std::string acute = "\xc3\xa9";
  struct Case {
    std::string id;
    std::string row;
  };
  const Case cases[] = {
      {"ABCDEFGHIJK" + acute + "Z", "ABCDEFGHIJK <Unusable>"},
      {"ABCDEFGHIJ" + acute + "Z", "ABCDEFGHIJ" + acute + " <Unusable>"},
  };
  for (const Case& c : cases) {
    ArcTypeList list;
    list.entries.emplace_back().id = c.id;
    const std::vector<ArchiverRow> rows = SelectArchiverRows(list, SelectUse::Creating, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, c.row) << c.id;
  }
}

}  // namespace
}  // namespace qx
