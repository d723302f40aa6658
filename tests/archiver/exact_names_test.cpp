// Archives made by the real tools from members with awkward names: every kind
// of the shipped ARCHIVER.BB2 lists each member by its exact name, and its
// extract and delete commands act on that name.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "platform/command_processor.h"
#include "platform/shell_command.h"
#include "shipped_archivers.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSymlink = "sym";
constexpr const char* kHardLink = "hard";

// Every name a row of the table; a kind leaves out those it cannot store.
const std::vector<std::string> kNames = {
    "back\\slash.txt", "a\tb.txt", "  lead.txt", "café ü.txt", "bad\xe9.txt",
    "-dash.txt",       "$(touch pwned)", "a -> b.txt", kSymlink, kHardLink};

struct Kind {
  const char* id;
  const char* archive;
  const char* make;  // run in the tree: "A" is the archive; the members are "*"
  std::vector<std::string> cannotStore;  // left out of the tree
  // Rows the listing cannot carry: each name, and the text shown, not exact.
  std::vector<std::pair<std::string, std::string>> inexact;
  std::vector<std::string> deleteRefuses;  // names the delete command will not take
};

const Kind kKinds[] = {
    // zip follows links unless told not to; it stores a hard link as a file.
    {"ZIP", "t.zip", "zip -q -y A -- *", {}},
    {"7Z", "t.7z", "7z a -bd -snl A -- * >/dev/null", {}},
    {"TAR", "t.tar", "tar -cf A -- *", {}},
    {"TAR.GZ", "t.tar.gz", "tar -czf A -- *", {}},
    {"TAR.BZ2", "t.tar.bz2", "tar -cjf A -- *", {}},
    {"TAR.XZ", "t.tar.xz", "tar -cJf A -- *", {}},
    {"TAR.ZST", "t.tar.zst", "tar --zstd -cf A -- *", {}},
    // arj stores no symbolic link.
    {"ARJ", "t.arj", "arj a -y A '*' >/dev/null", {kSymlink}, {}, {"back\\slash.txt"}},
    // A cabinet's path separator is "\" and gcab stores names as UTF-8.
    {"CAB", "t.cab", "gcab -c A -- *", {"back\\slash.txt", "bad\xe9.txt"}},
    // bsdtar marks an image's hard link by " link to " alone.
    {"ISO", "t.iso", "bsdtar --format iso9660 --options '!joliet' -cf A -- *", {},
     {{kHardLink, "hard link to -dash.txt"}}},
    // jlha cannot store the name that is not UTF-8; lhasa, which the entry
    // runs, shows "?" for a tab and for every non-ASCII character.
    {"LZH", "t.lzh", "jlha a A * >/dev/null", {"bad\xe9.txt"},
     {{"a\tb.txt", "a?b.txt"}, {"café ü.txt", "caf? ?.txt"}}},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.id; }

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Runs `make` in `tree`, where "A" stands for `archive`; its exit code.
int MakeArchive(std::string make, const fs::path& tree, const std::string& archive) {
  make.replace(make.find('A'), 1, ShellCommand().addWord(archive).text());
  return std::system(("cd " + ShellCommand().addWord(tree.string()).text() + " && LC_ALL=C.UTF-8 " +
                      make)
                         .c_str());
}

class ExactNames : public ::testing::TestWithParam<Kind>, protected test::ShippedArchive {
 protected:
  ExactNames() : ShippedArchive(GetParam().id, GetParam().archive) {
    box.dir.write("tree/keep.txt", "kept");
    const std::vector<std::string> names = stored();
    for (const std::string& name : names)
      if (name != kSymlink && name != kHardLink) box.dir.write("tree/" + name, name);
    if (Holds(names, kSymlink)) fs::create_symlink("café ü.txt", tree / kSymlink);
    if (Holds(names, kHardLink)) fs::create_hard_link(tree / "-dash.txt", tree / kHardLink);
  }

  std::vector<std::string> stored() const {
    std::vector<std::string> names;
    for (const std::string& name : kNames)
      if (!Holds(GetParam().cannotStore, name)) names.push_back(name);
    return names;
  }

  // The listing's exact names (directories and "." left out); the others in `inexact`.
  std::vector<std::string> listed(std::vector<std::string>& inexact) {
    std::vector<std::string> names;
    inexact.clear();
    if (auto listing = listArchive())
      for (const ArcEntry e : listing->entries) {
        if (e.name == "." || e.name.ends_with('/')) continue;
        (e.exact ? names : inexact).emplace_back(e.name);
      }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path tree = box.dir.path() / "tree";
};

TEST_P(ExactNames, ListExtractAndDeleteByTheStoredName) {
  const Kind& k = GetParam();
  ASSERT_TRUE(type) << k.id;
  ASSERT_EQ(MakeArchive(k.make, tree, archive), 0);

  std::vector<std::string> acted = stored();
  std::vector<std::string> wantInexact;
  for (const auto& [name, shown] : k.inexact) {
    acted.erase(std::find(acted.begin(), acted.end(), name));
    wantInexact.push_back(shown);
  }
  std::vector<std::string> want = acted;
  want.push_back("keep.txt");
  std::sort(want.begin(), want.end());
  std::vector<std::string> inexact;
  ASSERT_EQ(listed(inexact), want);
  EXPECT_EQ(inexact, wantInexact);

  for (const std::string& name : acted) {
    // A hard link alone cannot be made without the file it shares.
    if (name == kHardLink) continue;
    const fs::path into = box.dir.path() / "x" / std::to_string(&name - kNames.data());
    run(type->extractCmd, {name}, into);
    const fs::path copy = into / name;
    if (fs::is_symlink(copy))
      EXPECT_EQ(fs::read_symlink(copy), "café ü.txt");
    else
      EXPECT_EQ(test::ReadFile(copy), name == kSymlink ? "café ü.txt" : name) << name;
  }

  // Each name is deleted, or refused and kept; never another member.
  if (type->deleteCmd && !type->deleteCmd->empty()) {
    std::vector<std::string> refused;
    for (const std::string& name : acted)
      if (run(type->deleteCmd, {name}, box.dir.path()) != 0) refused.push_back(name);
    EXPECT_EQ(refused, k.deleteRefuses);
    refused.push_back("keep.txt");
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(listed(inexact), refused);
  }
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
  EXPECT_FALSE(fs::exists(tree / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExactNames, ::testing::ValuesIn(kKinds), test::IdAsTestName());

// lha reads "*" (and "?") in a member name as a wildcard and cannot escape
// it: extracting "wild*.txt" would bring "wild-other.txt" too.
class LhaWildcards : public ::testing::Test, protected test::ShippedArchive {
 protected:
  LhaWildcards() : ShippedArchive("LZH", "w.lzh") {}
};

TEST_F(LhaWildcards, ANameHoldingAWildcardIsNotActedOn) {
  for (const char* name : {"wild*.txt", "wild-other.txt"}) box.dir.write(std::string("w/") + name, name);
  ASSERT_EQ(std::system(("cd " + (box.dir.path() / "w").string() +
                         " && jlha a ../w.lzh 'wild*.txt' wild-other.txt >/dev/null")
                            .c_str()),
            0);
  const std::optional<ArchiveListing> listing = listArchive();
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->entries.size(), 2u);
  for (const ArcEntry e : listing->entries) EXPECT_EQ(e.exact, e.name == "wild-other.txt") << e.name;
}


// A member whose name holds line feeds, beside a twin whose name shows the
// same once the line feed is printed as "_" or "?": the twin is acted on by
// its name where the listing tells it from them; the line-feed names are one
// row each, marked not exact (no command names a line feed), never taken for
// another name.
struct Made {
  const char* id;
  const char* archive;
  const char* make;               // run in the tree: "A" is the archive
  const char* shownInexact = "";  // how a name is shown that is not exact; empty: none
  bool twinExact = true;          // false: the listing cannot tell the twin from the others
};

void PrintTo(const Made& kind, std::ostream* out) { *out << kind.id; }

// An archive made by the real tools, the entry of its kind loaded.
class MadeArchive : public ::testing::TestWithParam<Made>, protected test::ShippedArchive {
 protected:
  MadeArchive() : ShippedArchive(GetParam().id, GetParam().archive) {}
};

const Made kLineFeedKinds[] = {
    // cabextract breaks the member's line at each line feed.
    {"CAB", "n.cab", "gcab -c A -- *", "new\nline"},
    // lhasa prints "?" for every control character.
    {"LZH", "n.lzh", "jlha a A * >/dev/null", "new?line"},
    // 7z prints a line feed as "_", the same as the twin's.
    {"7Z", "n.7z", "7z a -bd A -- * >/dev/null", "new\xffline", false},
    // unzip prints "^J", and 7z, asked for the names unzip cannot carry, "_".
    {"ZIP", "n.zip", "zip -q A -- *", "new^Jline"},
};

class LineFeedNames : public MadeArchive {};

TEST_P(LineFeedNames, NoRowActsOnTheTwin) {
  const Made& k = GetParam();
  ASSERT_TRUE(type) << k.id;
  box.dir.write("lf/new\nline", "lf");
  box.dir.write("lf/two\n\nfeeds", "two");
  box.dir.write("lf/new_line", "twin");
  box.dir.write("lf/z.txt", "last");
  ASSERT_EQ(MakeArchive(k.make, box.dir.path() / "lf", archive), 0);

  const std::optional<ArchiveListing> listing = listArchive();
  ASSERT_TRUE(listing);
  std::vector<std::string> exact, inexact;
  for (const ArcEntry e : listing->entries) (e.exact ? exact : inexact).emplace_back(e.name);
  std::sort(exact.begin(), exact.end());
  const std::vector<std::string> expected = k.twinExact
                                                ? std::vector<std::string>{"new_line", "z.txt"}
                                                : std::vector<std::string>{"z.txt"};
  EXPECT_EQ(exact, expected);
  EXPECT_EQ(inexact.size(), k.twinExact ? 2u : 3u);
  EXPECT_NE(std::find(inexact.begin(), inexact.end(), k.shownInexact), inexact.end());
  const std::map<std::string, std::string> content = {{"new_line", "twin"}, {"z.txt", "last"}};
  for (const std::string& name : exact) {
    const fs::path into = box.dir.path() / "x" / std::to_string(&name - exact.data());
    run(type->extractCmd, {name}, into);
    EXPECT_EQ(test::ReadFile(into / name), content.at(name));
  }
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  if (k.twinExact) return;
  // Without a line-feed name beside it, the twin's name is exact again.
  box.dir.write("alone/new_line", "twin");
  archive = (box.dir.path() / "alone" / "a.7z").string();
  ASSERT_EQ(MakeArchive(k.make, box.dir.path() / "alone", archive), 0);
  const std::optional<ArchiveListing> alone = listArchive();
  ASSERT_TRUE(alone);
  ASSERT_EQ(alone->entries.size(), 1u);
  EXPECT_EQ(alone->entries[0].name, "new_line");
  EXPECT_TRUE(alone->entries[0].exact);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineFeedNames, ::testing::ValuesIn(kLineFeedKinds),
                         test::IdAsTestName());

// bsdtar drops a leading "\" from a name on extraction: a member "\-dash.txt"
// must not be written over the file "-dash.txt" already in the target.
const Made kBackslashKinds[] = {
    {"CPIO", "b.cpio", "ls | cpio -o -H newc >A 2>/dev/null"},
    {"BSDTAR", "b.tar", "tar -cf A -- *"},
};

class LeadingBackslash : public MadeArchive {};

TEST_P(LeadingBackslash, IsKeptOnExtraction) {
  ASSERT_TRUE(type) << GetParam().id;
  box.dir.write("b/\\-dash.txt", "member");
  ASSERT_EQ(MakeArchive(GetParam().make, box.dir.path() / "b", archive), 0);
  int n = 0;
  for (const auto& command : {type->extractCmd, type->extractDirsCmd})
    for (const std::vector<std::string>& names : {std::vector<std::string>{"\\-dash.txt"},
                                                  std::vector<std::string>{}}) {
      const fs::path into = box.dir.path() / "x" / std::to_string(n++);
      box.dir.write(fs::relative(into / "-dash.txt", box.dir.path()).string(), "old");
      EXPECT_EQ(run(command, names, into), 0);
      EXPECT_EQ(test::ReadFile(into / "\\-dash.txt"), "member") << n;
      EXPECT_EQ(test::ReadFile(into / "-dash.txt"), "old") << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeadingBackslash, ::testing::ValuesIn(kBackslashKinds),
                         test::IdAsTestName());

}  // namespace
}  // namespace qx
