// List outputs recorded from the archiver versions users meet (recorded/),
// cut by the shipped entries: where versions print differently, each must
// still give the members the archive holds.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/listing_parser.h"
#include "shipped_archivers.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct Recorded {
  const char* file;  // in recorded/
  const char* id;    // the entry that reads it
  std::vector<std::string> names;
};

TEST(RecordedListings, EveryVersionGivesTheArchivesMembers) {
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  test::UseShippedArchivers(box);
  ArcTypeList types;
  ASSERT_EQ(LoadArchivers(types, desktop), 0);
  const std::vector<std::string> in7z = {"a.txt",    "dir",        "dir/sub",
                                         "dir/sub/b.c", "emptydir", "with space.txt"};
  const Recorded kRecorded[] = {
      {"7z-26.02-p7zip-16.02.7z.txt", "7Z", in7z},
      {"7zz-26.02.7z.txt", "7Z", in7z},
      {"lhasa-0.3.1.lzh.txt", "LZH",
       {"a.txt", "dir/", "dir/sub/", "dir/sub/b.c", "emptydir/", "with space.txt"}},
  };
  for (const Recorded& r : kRecorded) {
    const ArcType* type = test::EntryById(types, r.id);
    ASSERT_TRUE(type) << r.id;
    ListingParser parser(*type);
    parser.feed(test::ReadFile(fs::path(QX_RECORDED_DIR) / r.file));
    parser.finish();
    EXPECT_TRUE(parser.endSeen()) << r.file;
    std::vector<std::string> names;
    for (const ArcEntry e : parser.takeEntries()) names.emplace_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, r.names) << r.file;
  }
}

}  // namespace
}  // namespace qx
