#include "archiver/archiver_fields.h"

#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

// A line is cut at 255 bytes, but never inside a character.
TEST(ArchiverFields, ListingLinesAreCutWholeCharacters) {
  test::Sandbox box;
  const std::string accented = std::string(254, 'a') + "\xc3\xa9" + "tail";
  const std::string exact = std::string(255, 'b') + "c";
  box.dir.write("list", accented + "\r\n" + exact + "\n\n");
  const ListingLines read = ReadListingLines(std::string("list"));
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.lines,
            (std::vector<std::string>{std::string(254, 'a'), std::string(255, 'b'), ""}));
}

// What ARCHIVER.BB2 would read back as nothing for an ID or a command line.
TEST(ArchiverFields, ReadsBackEmpty) {
  for (const char* empty : {"", " \t ", "; remark", "  ;x"}) EXPECT_TRUE(ReadsBackEmpty(empty));
  for (const char* kept : {"ZIP", " zip -v ; remark", "a;"}) EXPECT_FALSE(ReadsBackEmpty(kept));
}

}  // namespace
}  // namespace qx
