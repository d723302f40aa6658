// The contents commands over archives made by the real tools: nothing is
// written outside the target through a link an earlier extraction left, each
// command acts on the member chosen or refuses, an archiver's failure is said
// and leaves no partial copy, a damaged archive's list is marked incomplete,
// and Mark All extracts any number of members.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contents/contents_commands.h"
#include "support/listed_record.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class Fidelity : public ::testing::Test, protected test::ListedRecord {
 protected:
  Fidelity() { settings.useForeground = false; settings.confirmDelete = false; }

  void run(const std::string& shell) {
    const std::string line = "cd '" + box.dir.str() + "' && " + shell;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }
  std::optional<std::size_t> find(std::string_view name) const {
    for (std::size_t i = 0; i < record.entries.size(); ++i)
      if (record.entries[i].name == name) return i;
    return std::nullopt;
  }
  void markOnly(std::string_view name) {
    const std::optional<std::size_t> index = find(name);
    ASSERT_TRUE(index) << name;
    record.marked = {*index};
    record.current = *index;
  }
  std::string boxTexts() const {
    std::string all;
    for (const auto& shown : desktop.boxes) all += shown.text + "\n";
    return all;
  }
  fs::path out() const { return box.dir.path() / "out"; }

  Settings settings;
};

// Two steps: a link member pointing outside, then a file below it. The
// second extraction must not write through the link the first one left.
struct LinkCase {
  const char* archive;
  const char* make;  // run in the sandbox, with "outside" the directory the link points at
  const char* file;  // the member below the link, as listed
};

class LinkAttack : public Fidelity, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkAttack, AFileBelowAnExtractedLinkStaysInside) {
  fs::create_directories(box.dir.path() / "outside");
  fs::create_directories(box.dir.path() / "a");
  fs::create_directories(box.dir.path() / "b/evil");
  fs::create_directory_symlink(box.dir.path() / "outside", box.dir.path() / "a/evil");
  box.dir.write("b/evil/pwned.txt", "pwned");
  run(GetParam().make);
  ASSERT_TRUE(list(GetParam().archive));
  markOnly("evil");
  ASSERT_TRUE(ExtractMarked(record, desktop, settings, 1, true));
  ASSERT_TRUE(fs::is_symlink(out() / "evil")) << boxTexts();
  markOnly(GetParam().file);
  EXPECT_FALSE(ExtractMarked(record, desktop, settings, 1, true));
  EXPECT_FALSE(fs::exists(box.dir.path() / "outside/pwned.txt"));
  ASSERT_EQ(desktop.boxes.size(), 1u) << boxTexts();
  EXPECT_NE(desktop.boxes[0].text.find("symbolic link"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LinkAttack,
    ::testing::Values(
        LinkCase{"l.tar", "tar -C a -cf l.tar evil && tar -C b -rf l.tar evil/pwned.txt",
                 "evil/pwned.txt"},
        LinkCase{"l.zip", "(cd a && zip -qy ../l.zip evil) && (cd b && zip -q ../l.zip "
                 "evil/pwned.txt)", "evil/pwned.txt"},
        LinkCase{"l.cpio", "(cd a && echo evil | bsdtar --format newc -cf ../l1.cpio -T -) && "
                 "(cd b && bsdtar --format newc -cf ../l.cpio @../l1.cpio evil/pwned.txt)",
                 "evil/pwned.txt"}));

// A name holding a line feed that the lister prints as another member's name,
// and two members of one name: neither View nor Delete may act on the wrong one.
// (Zip's listing tells the two apart: see the line-feed names of exact_names_test.)
struct TwinCase {
  const char* archive;
  const char* make;    // in the sandbox's "t" directory
  const char* shown;   // the name both rows show
  const char* lister;  // prints the archive's names, one a line, after the commands
};

class Twins : public Fidelity, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(Twins, ViewAndDeleteRefuseAndTheArchiveKeepsBoth) {
  box.dir.write("t/new\nline", "line feed\n");
  box.dir.write("t/new_line", "twin\n");
  box.dir.write("t/dup.txt", "first\n");
  run(std::string("cd t && ") + GetParam().make);
  ASSERT_TRUE(list(GetParam().archive));
  std::vector<std::size_t> twins;
  for (std::size_t i = 0; i < record.entries.size(); ++i)
    if (record.entries[i].name == GetParam().shown) twins.push_back(i);
  ASSERT_EQ(twins.size(), 2u);
  for (std::size_t twin : twins) {
    record.current = twin;
    record.marked = {twin};
    EXPECT_FALSE(FetchCurrent(record, desktop, 1));
    EXPECT_FALSE(DeleteMarked(record, desktop, settings, 1));
  }
  EXPECT_EQ(desktop.boxes.size(), 4u) << boxTexts();
  const std::string count = "cd '" + box.dir.str() + "' && test \"$(" + GetParam().lister +
                            " | grep -c .)\" = 3";
  EXPECT_EQ(std::system(count.c_str()), 0) << count;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Twins,
    ::testing::Values(
        // 7z prints the line feed as "_": both rows are marked, not exact.
        TwinCase{"t.7z", "7z a -bd ../t.7z -- * >/dev/null", "new\xffline",
                 "7z l -slt t.7z | grep '^Path = ' | tail -n +2"},
        TwinCase{"d.tar",
                 "tar -cf ../d.tar dup.txt && echo second > dup.txt && tar -rf ../d.tar dup.txt "
                 "&& tar -rf ../d.tar new_line",
                 "dup.txt", "tar -tf d.tar"}));

// A damaged archive: its list is marked incomplete with the archiver's words,
// or, listing nothing, the archiver is blamed and not the entry.
struct DamagedCase {
  const char* archive;
  const char* make;    // from m1..m12 in the sandbox
  bool someListed;     // the archiver lists the members before the damage
};

class Damaged : public Fidelity, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(Damaged, TheListSaysSo) {
  run("for i in 1 2 3 4 5 6 7 8 9 10 11 12; do head -c 4000 /dev/urandom > m$i; done");
  run(std::string(GetParam().make) +
      " && s=$(stat -c %s whole) && head -c $((s * 2 / 3)) whole > " + GetParam().archive);
  record.archivePath = (box.dir.path() / GetParam().archive).string();
  ListingContext context{types, desktop, noEditor};
  const auto listing = ListArchive(context, record.archivePath, (box.dir.path() / "work").string());
  ASSERT_EQ(desktop.boxes.size(), 1u) << boxTexts();
  const std::string& said = desktop.boxes[0].text;
  EXPECT_NE(said.find("exit code 2"), std::string::npos) << said;
  EXPECT_EQ(said.find("ARCHIVER.BB2"), std::string::npos) << said;
  EXPECT_EQ(said.find("End-of-list"), std::string::npos) << said;
  if (GetParam().someListed) {
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->incomplete);
    EXPECT_NE(said.find("incomplete"), std::string::npos) << said;
  } else {
    EXPECT_FALSE(listing);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Damaged,
    ::testing::Values(DamagedCase{"tr.zip", "zip -q whole.zip m* && mv whole.zip whole", true},
                      DamagedCase{"tr.7z", "7z a -bd whole.7z m* >/dev/null && mv whole.7z whole",
                                  false},
                      DamagedCase{"tr.tar.xz", "tar -cJf whole m*", true}));

// View and Extract of a member the archiver cannot give whole: its error is
// said, and no partial copy is left under the member's name.
TEST_F(Fidelity, AFailedExtractionIsSaidAndLeavesNoCopy) {
  box.dir.write("t/big.txt", std::string(200000, 'x') + "end\n");
  run("cd t && 7z a -bd -mx0 ../d.7z big.txt >/dev/null && cd .. && "
      "s=$(stat -c %s d.7z) && printf 'garbage' | dd of=d.7z bs=1 seek=$((s / 2)) "
      "conv=notrunc 2>/dev/null");
  ASSERT_TRUE(list("d.7z"));
  markOnly("big.txt");
  EXPECT_FALSE(FetchCurrent(record, desktop, 1));
  EXPECT_FALSE(fs::exists(fs::path(record.windowDir) / "big.txt"));
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, false));
  EXPECT_FALSE(fs::exists(out() / "big.txt"));
  ASSERT_EQ(desktop.boxes.size(), 2u) << boxTexts();
  for (const auto& shown : desktop.boxes) {
    EXPECT_NE(shown.text.find("exit code 2"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("ERROR: CRC Failed : big.txt"), std::string::npos) << shown.text;
  }
  EXPECT_EQ(fs::directory_iterator(out()), fs::directory_iterator());  // no staging left
}

// A tar or arj archive keeps a file's data with its first link; a later
// link names it ("hard.txt" link to "d/target.txt"): viewed or extracted
// alone, in a staged run or in a terminal, the link still gets its data, and
// in a staged run only the member asked for is put in place.
struct HardLinkCase {
  const char* archive;
  const char* make;  // in the sandbox's "t" directory
};

class HardLinkAlone : public Fidelity, public ::testing::WithParamInterface<HardLinkCase> {};

TEST_P(HardLinkAlone, BringsItsData) {
  box.dir.write("t/d/target.txt", "content\n");
  run(std::string("cd t && ln d/target.txt hard.txt && ") + GetParam().make);
  ASSERT_TRUE(list(GetParam().archive));
  markOnly("hard.txt");
  const std::optional<std::string> copy = FetchCurrent(record, desktop, 1);
  ASSERT_TRUE(copy) << boxTexts();
  EXPECT_EQ(test::ReadFile(*copy), "content\n");
  for (const bool withDirs : {false, true}) {
    EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, withDirs));
    EXPECT_EQ(test::TreeUnder(out()), std::vector<std::string>{"hard.txt"}) << withDirs;
    EXPECT_EQ(test::ReadFile(out() / "hard.txt"), "content\n") << withDirs;
    fs::remove(out() / "hard.txt");
  }
  EXPECT_TRUE(desktop.boxes.empty()) << boxTexts();
  // A terminal's run names the target too, which lands beside the link.
  const fs::path terminal = box.dir.write(
      "terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" >/dev/null 2>&1 </dev/null\n");
  fs::permissions(terminal, fs::perms(0755));
  box.env.set("TERMINAL", terminal.string());
  settings.useForeground = true;
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, true));
  EXPECT_TRUE(test::WaitUntil([&] { return test::ReadFile(out() / "hard.txt") == "content\n"; }));
  EXPECT_TRUE(desktop.boxes.empty()) << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HardLinkAlone,
    ::testing::Values(HardLinkCase{"h.tar", "tar -cf ../h.tar d/target.txt hard.txt"},
                      // arj without folders: the target in the link's own folder.
                      HardLinkCase{"h.arj", "ln d/target.txt target.txt && "
                                            "arj a -y ../h.arj target.txt hard.txt >/dev/null"}));

// arj links a hard link to its target's stored path, folders and all, also
// when it extracts without folders: there the link fails, and says so.
TEST_F(Fidelity, AnArjHardLinkWithoutFoldersSaysToKeepThem) {
  box.dir.write("t/d/target.txt", "content\n");
  run("cd t && ln d/target.txt hard.txt && arj a -y ../h.arj d/target.txt hard.txt >/dev/null");
  ASSERT_TRUE(list("h.arj"));
  markOnly("hard.txt");
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, false));
  EXPECT_FALSE(fs::exists(out() / "hard.txt"));
  ASSERT_EQ(desktop.boxes.size(), 1u) << boxTexts();
  EXPECT_NE(desktop.boxes[0].text.find("extract it with its folders"), std::string::npos)
      << desktop.boxes[0].text;
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, true));
  EXPECT_EQ(test::TreeUnder(out()), std::vector<std::string>{"hard.txt"});
  EXPECT_EQ(test::ReadFile(out() / "hard.txt"), "content\n");
}

// A new-format cpio keeps a file's data with its last link ("d/g link to
// d/f"): the first link, viewed or extracted alone, still gets its data, and
// only the member asked for is put in place.
TEST_F(Fidelity, ACpioFirstLinkBringsItsData) {
  box.dir.write("t/d/f", "data\n");
  run("cd t && ln d/f d/g && printf 'd/f\\nd/g\\n' | cpio -o -H newc >../n.cpio 2>/dev/null");
  ASSERT_TRUE(list("n.cpio"));
  markOnly("d/f");
  const std::optional<std::string> copy = FetchCurrent(record, desktop, 1);
  ASSERT_TRUE(copy) << boxTexts();
  EXPECT_EQ(test::ReadFile(*copy), "data\n");
  for (const bool withDirs : {false, true}) {
    EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, withDirs));
    const fs::path landed = out() / (withDirs ? "d" : "");
    EXPECT_EQ(test::ReadFile(landed / "f"), "data\n") << withDirs;
    EXPECT_FALSE(fs::exists(landed / "g")) << withDirs;
  }
  EXPECT_TRUE(desktop.boxes.empty()) << boxTexts();
}

// Every member marked: one run of the extract-all form, however long the names.
TEST_F(Fidelity, MarkAllExtractsThousandsOfMembers) {
  run("mkdir t && cd t && for i in $(seq 1 1500); do : > "
      "\"member-with-a-rather-long-name-$i.txt\"; done && zip -q ../many.zip -- *");
  ASSERT_TRUE(list("many.zip"));
  record.marked.resize(record.entries.size());
  for (std::size_t i = 0; i < record.marked.size(); ++i) record.marked[i] = i;
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, false));
  EXPECT_TRUE(desktop.boxes.empty()) << boxTexts();
  EXPECT_TRUE(fs::exists(out() / "member-with-a-rather-long-name-1500.txt"));
  // Most but not all: several runs of the named form.
  fs::remove_all(out());
  fs::create_directory(out());
  record.marked.pop_back();
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, false));
  EXPECT_TRUE(desktop.boxes.empty()) << boxTexts();
  EXPECT_EQ(std::distance(fs::directory_iterator(out()), fs::directory_iterator()), 1499);
}

// Extracting as root: no device node is made and no set-user-id bit kept,
// unless the user asked for them.
TEST_F(Fidelity, DeviceNodesAndSetIdBitsAreDropped) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make the device node of the fixture";
  box.dir.write("t/tool", "#!/bin/sh\n");
  run("cd t && chmod 4755 tool && mknod null c 1 3 && tar -cf ../s.tar tool null");
  ASSERT_TRUE(list("s.tar"));
  record.marked = {0, 1};
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, true));
  struct stat st;
  ASSERT_EQ(lstat((out() / "tool").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(out() / "null")));
  ASSERT_EQ(desktop.boxes.size(), 1u) << boxTexts();
  EXPECT_NE(desktop.boxes[0].text.find("device"), std::string::npos);

  settings.keepSpecialFiles = true;
  fs::remove(out() / "tool");
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, true));
  ASSERT_EQ(lstat((out() / "tool").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 04755u);
  ASSERT_EQ(lstat((out() / "null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(desktop.boxes.size(), 1u) << boxTexts();
}

// A zip member named with "\" that unzip turns into folders is still viewed.
TEST_F(Fidelity, ABackslashNamedMemberIsViewed) {
  run("python3 -c \"import zipfile; z = zipfile.ZipFile('w.zip', 'w'); "
      "i = zipfile.ZipInfo('win\\\\\\\\dir\\\\\\\\file.txt'); i.create_system = 0; "
      "z.writestr(i, 'hello'); z.close()\"");
  ASSERT_TRUE(list("w.zip"));
  ASSERT_EQ(record.entries.size(), 1u);
  ASSERT_EQ(record.entries[0].name, "win\\dir\\file.txt");
  record.current = 0;
  const std::optional<std::string> copy = FetchCurrent(record, desktop, 1);
  ASSERT_TRUE(copy) << boxTexts();
  EXPECT_EQ(test::ReadFile(*copy), "hello");
}

// A 7z folder row is a folder: not viewed, and not deleted (7z would take its
// whole tree) while members below it are not marked.
TEST_F(Fidelity, ASevenZipFolderRowIsAFolder) {
  box.dir.write("t/d/f.txt", "f\n");
  box.dir.write("t/x.txt", "x\n");
  run("cd t && 7z a -bd ../f.7z d x.txt >/dev/null");
  ASSERT_TRUE(list("f.7z"));
  markOnly("d/");
  EXPECT_FALSE(FetchCurrent(record, desktop, 1));
  EXPECT_FALSE(DeleteMarked(record, desktop, settings, 1));
  ASSERT_EQ(desktop.boxes.size(), 2u) << boxTexts();
  EXPECT_NE(desktop.boxes[1].text.find("\"d/f.txt\""), std::string::npos);
  run("7z l -ba -slt f.7z | grep -qx 'Path = d/f.txt'");
}

}  // namespace
}  // namespace qx
