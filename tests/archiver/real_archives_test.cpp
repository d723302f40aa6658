// Lists archives made by the real archivers with the shipped ARCHIVER.BB2 and
// compares the members with what each tool itself reports.
#include <cstdio>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "shipped_archivers.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Lines a shell command prints (run in the current directory).
std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = popen(("LC_ALL=C.UTF-8 " + command).c_str(), "r");
  if (!pipe) return lines;
  char* buffer = nullptr;
  size_t room = 0;
  ssize_t n;
  while ((n = getline(&buffer, &room, pipe)) > 0) lines.emplace_back(buffer, n - 1);
  free(buffer);
  pclose(pipe);
  return lines;
}

// A subdirectory, a blank, shell metacharacters, a non-ASCII name and a leading "-".
const char* const kMembers[] = {"a.txt", "dir/sub/b.c", "with space.txt", "$(touch pwned)",
                                "a;b",   "'q'",         "café ü.txt",     "-dash.txt"};

struct Format {
  const char* id;
  const char* archive;
  const char* make;   // run in the tree; "A" is the archive, "M" the members
  const char* names;  // the tool's own list of member names, one a line
};

const Format kFormats[] = {
    {"ZIP", "t.zip", "zip -q -r A -- M", "unzip -Z1 A"},
    // Folders, which 7z names without it, are listed with a "/" at the end.
    {"7Z", "t.7z", "7z a -bd A -- M >/dev/null",
     "7z l -ba -slt A | sed -n -e '/^Path = /{s///;h;}' -e '/^Attributes = D/{x;s,$,/,p;}' "
     "-e '/^Attributes = [^D]/{x;p;}'"},
    {"TAR", "t.tar", "tar -cf A -- M", "tar -tf A"},
    {"TAR.GZ", "t.tar.gz", "tar -czf A -- M", "tar -tf A"},
    {"TAR.BZ2", "t.tar.bz2", "tar -cjf A -- M", "tar -tf A"},
    {"TAR.XZ", "t.tar.xz", "tar -cJf A -- M", "tar -tf A"},
    {"TAR.ZST", "t.tar.zst", "tar --zstd -cf A -- M", "tar -tf A"},
    {"ARJ", "t.arj", "arj a -r A -- '*' >/dev/null", "arj v A | sed -n 's/^[0-9]*) //p'"},
    // bsdtar prints an image's folders without the "/" that marks them in QX.
    {"ISO", "t.iso", "bsdtar --format iso9660 -cf A -- M",
     "bsdtar -tf A | while IFS= read -r n; do [ -d \"$n\" ] && n=$n/; echo \"$n\"; done"},
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.id; }

class RealArchives : public ::testing::TestWithParam<Format> {
 protected:
  RealArchives() {
    test::UseShippedArchivers(box);
    for (const char* member : kMembers) box.dir.write(std::string("tree/") + member, member);
    fs::create_directories(box.dir.path() / "work");
  }
  // `pattern` run in the tree, "A" standing for the archive and "M" for the members.
  std::string command(std::string pattern, const std::string& archive) {
    pattern.replace(pattern.find('A'), 1, "'" + archive + "'");
    if (auto m = pattern.find(" M"); m != std::string::npos)
      pattern.replace(m + 1, 1,
                      "a.txt dir 'with space.txt' '$(touch pwned)' 'a;b' \"'q'\" 'café ü.txt' "
                      "-dash.txt");
    return "cd tree && " + pattern;
  }
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  ArchiverDetails noEditor;
};

TEST_P(RealArchives, ListsWhatTheToolReports) {
  const Format& f = GetParam();
  const std::string archive = (box.dir.path() / f.archive).string();
  const std::string make = command(f.make, archive);
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const std::vector<std::string> expected = OutputLines(command(f.names, archive));
  ASSERT_GE(expected.size(), std::size(kMembers)) << f.id;

  ArcTypeList types;
  ASSERT_EQ(LoadArchivers(types, desktop), 0);
  ListingContext context{types, desktop, noEditor};
  auto listing = ListArchive(context, archive, (box.dir.path() / "work").string());
  ASSERT_TRUE(listing) << f.id;
  EXPECT_EQ(listing->type->id, f.id);
  std::vector<std::string> names;
  for (const ArcEntry e : listing->entries) names.emplace_back(e.name);
  // ISO listings name the root directory "." first.
  if (std::string(f.id) == "ISO" && !names.empty() && names[0] == ".") names.erase(names.begin());
  std::vector<std::string> wanted = expected;
  if (!wanted.empty() && wanted[0] == ".") wanted.erase(wanted.begin());
  EXPECT_EQ(names, wanted) << f.id;
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
  EXPECT_FALSE(fs::exists(box.dir.path() / "tree/pwned"));
}

INSTANTIATE_TEST_SUITE_P(Formats, RealArchives, ::testing::ValuesIn(kFormats),
                         test::IdAsTestName());

}  // namespace
}  // namespace qx
