// List outputs recorded from the archiver versions users meet (recorded/),
// cut by the shipped entries: where versions print differently, each must
// still give the members the archive holds. The entries that bsdtar serves
// are checked against the programs made for their kind (lsar, xorriso, cpio)
// on archives those tools made or read.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/listing_parser.h"
#include "platform/shell_command.h"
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
      {"bsdtar-3.6.2.rar.txt", "RAR", in7z},
      {"bsdtar-3.6.2-xorriso-1.5.4.iso.txt", "ISO",
       {".", "a.txt", "dir", "dir/sub", "dir/sub/b.c", "emptydir", "with space.txt"}},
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

// An archive made in the sandbox, the real lister's names (one a line,
// folders ending in "/"), and the entry's listing and extraction of it.
struct CrossCheck {
  const char* id;
  const char* archive;
  const char* make;    // run in the sandbox's "tree": "A" is the archive
  const char* lister;  // run in the sandbox
};
void PrintTo(const CrossCheck& c, std::ostream* out) { *out << c.id; }

class CrossChecked : public ::testing::TestWithParam<CrossCheck>, protected test::ShippedArchive {
 protected:
  CrossChecked() : ShippedArchive(GetParam().id, GetParam().archive) {}

  // `command` with its last "A" the archive, run in `dir`; its output.
  std::string output(std::string command, const fs::path& dir) {
    command.replace(command.rfind('A'), 1, ShellCommand().addWord(archive).text());
    const fs::path out = box.dir.path() / "lister.txt";
    const std::string line = "cd " + ShellCommand().addWord(dir.string()).text() + " && (" +
                             command + ") >" + ShellCommand().addWord(out.string()).text();
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return test::ReadFile(out);
  }
};

TEST_P(CrossChecked, TheEntryListsAndExtractsWhatTheRealListerShows) {
  const CrossCheck& c = GetParam();
  ASSERT_TRUE(type);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.txt", std::string(100, 'a')}, {"dir/sub/b.c", std::string(2000, 'b')},
      {"with space.txt", "0123456789"}};
  for (const auto& [name, bytes] : files) box.dir.write("tree/" + name, bytes);
  fs::create_directories(box.dir.path() / "tree/emptydir");
  output(c.make, box.dir.path() / "tree");
  std::vector<std::string> real;
  std::istringstream lines(output(c.lister, box.dir.path()));
  for (std::string line; std::getline(lines, line);) real.push_back(line);
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{"a.txt", "dir/", "dir/sub/", "dir/sub/b.c",
                                            "emptydir/", "with space.txt"}));

  const std::optional<ArchiveListing> listing = listArchive();
  ASSERT_TRUE(listing);
  std::vector<std::string> names;
  for (const ArcEntry e : listing->entries) {
    EXPECT_TRUE(e.exact) << e.name;
    if (e.name != "./") names.emplace_back(e.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, real);
  int n = 0;
  for (const auto& [name, bytes] : files) {
    const fs::path into = box.dir.path() / "x" / std::to_string(n++);
    EXPECT_EQ(run(type->extractDirsCmd, {name}, into), 0) << name;
    EXPECT_EQ(test::ReadFile(into / name), bytes) << name;
  }
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CrossChecked,
    ::testing::Values(
        // No free program writes RAR: a stored RAR 4 archive is written by hand.
        CrossCheck{"RAR", "t.rar", "python3 " QX_RECORDED_DIR "/../make_rar4.py A .",
                   "lsar A | tail -n +2"},
        CrossCheck{"ISO", "t.iso", "xorriso -as mkisofs -R -J -o A . 2>/dev/null",
                   R"(xorriso -indev A -find / -exec lsdl 2>/dev/null |)"
                   R"( sed -n "s,^d.* '/\(..*\)'\$,\1/,p;s,^-.* '/\(.*\)'\$,\1,p")"},
        CrossCheck{"CPIO", "t.cpio", "find * | cpio -o -H newc >A 2>/dev/null",
                   R"(cpio -it --quiet <A | while read -r n; do)"
                   R"( if [ -d "tree/$n" ]; then echo "$n/"; else echo "$n"; fi; done)"}),
    test::IdAsTestName());

}  // namespace
}  // namespace qx
