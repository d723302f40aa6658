// Runs the shipped ARCHIVER.BB2 commands the way the contents window joins
// them ("command archive names...", each name shell-quoted) through the
// command processor, on members with awkward names, and checks what the
// archivers did.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "platform/command_processor.h"
#include "platform/shell_command.h"
#include "shipped_archivers.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Each pair of "[x].txt"/"x.txt", "q?.txt"/"qa.txt" and "star*.txt"/"starX.txt"
// tells a name taken as a pattern from one taken as it stands.
const std::vector<std::string> kMembers = {
    "a.txt",     "dir/sub/b.c", "with space.txt", "$(touch pwned)", "a;b",    "'q'",
    "café ü.txt", "-dash.txt",  "-x",             "[x].txt",        "x.txt",  "q?.txt",
    "qa.txt",    "star*.txt",   "starX.txt"};
const std::vector<std::string> kWildLookalikes = {"[x].txt", "q?.txt", "star*.txt"};

struct Format {
  const char* id;
  const char* archive;
  const char* make;  // the tool's own way to make it from the tree, or null: the add command
};

const Format kFormats[] = {
    {"ZIP", "t.zip", nullptr},
    {"7Z", "t.7z", nullptr},
    {"TAR", "t.tar", nullptr},
    {"TAR.GZ", "t.tar.gz", nullptr},
    {"TAR.BZ2", "t.tar.bz2", nullptr},
    {"TAR.XZ", "t.tar.xz", nullptr},
    {"TAR.ZST", "t.tar.zst", nullptr},
    // arj reads "[" as a wildcard when adding; its add command refuses such names.
    {"ARJ", "t.arj", "arj a -r -y -- A '*' >/dev/null"},
    // bsdtar writes a new image with the old one's members and the added files.
    {"ISO", "t.iso", nullptr},
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.id; }

std::vector<std::string> FilesUnder(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir).string());
  std::sort(files.begin(), files.end());
  return files;
}

class ShippedCommands : public ::testing::TestWithParam<Format>, protected test::ShippedArchive {
 protected:
  ShippedCommands() : ShippedArchive(GetParam().id, GetParam().archive) {
    for (const std::string& m : kMembers) box.dir.write("tree/" + m, m);
  }

  std::vector<std::string> listed() {
    std::vector<std::string> names;
    if (auto listing = listArchive())
      for (const ArcEntry e : listing->entries)
        if (e.name.back() != '/' && e.name != "." && e.name != "dir" && e.name != "dir/sub")
          names.emplace_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(ShippedCommands, ActOnExactlyTheNamedMembers) {
  const Format& f = GetParam();
  ASSERT_TRUE(type) << f.id;
  const fs::path tree = box.dir.path() / "tree";
  if (f.make) {
    std::string make = f.make;
    make.replace(make.find('A'), 1, ShellCommand().addWord(archive).text());
    ASSERT_EQ(std::system(("cd tree && LC_ALL=C.UTF-8 " + make).c_str()), 0);
  } else {
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(tree)) top.push_back(e.path().filename());
    EXPECT_EQ(run(type->addCmd, top, tree), 0) << "add";
  }
  std::vector<std::string> all = kMembers;
  std::sort(all.begin(), all.end());
  ASSERT_EQ(listed(), all);

  for (const std::string& m : kMembers) {
    const fs::path into = box.dir.path() / "x" / std::to_string(&m - kMembers.data());
    EXPECT_EQ(run(type->extractCmd, {m}, into), 0) << m;
    const std::string file = fs::path(m).filename();
    EXPECT_EQ(FilesUnder(into), std::vector<std::string>{file}) << m;
    EXPECT_EQ(test::ReadFile(into / file), m);
  }
  const fs::path withDirs = box.dir.path() / "xd";
  EXPECT_EQ(run(type->extractDirsCmd, {"dir/sub/b.c", "-dash.txt"}, withDirs), 0);
  EXPECT_EQ(FilesUnder(withDirs), (std::vector<std::string>{"-dash.txt", "dir/sub/b.c"}));
  EXPECT_EQ(run(type->testCmd, {}, box.dir.path()), 0) << "test";

  if (type->deleteCmd && !type->deleteCmd->empty()) {
    std::vector<std::string> gone = {"-dash.txt", "a;b"};
    if (f.id != std::string("ARJ"))
      gone.insert(gone.end(), kWildLookalikes.begin(), kWildLookalikes.end());
    EXPECT_EQ(run(type->deleteCmd, gone, box.dir.path()), 0) << "delete";
    std::sort(gone.begin(), gone.end());
    std::vector<std::string> left;
    std::set_difference(all.begin(), all.end(), gone.begin(), gone.end(), std::back_inserter(left));
    all = left;
    EXPECT_EQ(listed(), all);
  }
  if (type->moveCmd && !type->moveCmd->empty()) {
    box.dir.write("new/-moved m.txt", "m");
    EXPECT_EQ(run(type->moveCmd, {"-moved m.txt"}, box.dir.path() / "new"), 0) << "move";
    EXPECT_FALSE(fs::exists(box.dir.path() / "new/-moved m.txt"));
    all.insert(std::upper_bound(all.begin(), all.end(), "-moved m.txt"), "-moved m.txt");
    EXPECT_EQ(listed(), all);
  }
  box.dir.write("more/-added.txt", "a");
  EXPECT_EQ(run(type->addCmd, {"-added.txt"}, box.dir.path() / "more"), 0) << "add";
  all.insert(std::upper_bound(all.begin(), all.end(), "-added.txt"), "-added.txt");
  EXPECT_EQ(listed(), all);
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  for (const auto& e : fs::recursive_directory_iterator(box.dir.path()))
    EXPECT_NE(e.path().filename(), "pwned") << e.path();
}

INSTANTIATE_TEST_SUITE_P(Formats, ShippedCommands, ::testing::ValuesIn(kFormats),
                         test::IdAsTestName());

// A compressed tar is changed through a copy beside it. A change killed while
// the copy is being compressed leaves the archive as it was, and the copy goes.
struct Changed {
  const char* id;
  const char* archive;
  const char* stubbed;  // the program that stands still part way
};
void PrintTo(const Changed& c, std::ostream* out) { *out << c.id; }

class TarChange : public ::testing::TestWithParam<Changed>, protected test::ShippedArchive {
 protected:
  TarChange() : ShippedArchive(GetParam().id, GetParam().archive) {}

  // Starts `command` on a.txt in a session of its own, so that a kill reaches
  // the whole pipeline, and waits until the stub stands still; its group.
  pid_t startStuck(const std::optional<std::string>& command) {
    const auto word = [](const fs::path& path) {
      return ShellCommand().addWord(path.string()).text();
    };
    const fs::path mark = box.dir.path() / "mark";
    fs::remove(mark);
    const std::string line =
        ShellCommand::FromUser(command.value_or("false")).addWord(archive).addWord("a.txt").text();
    const std::string start = "cd " + word(box.dir.path() / "tree") + " && STUB_MARK=" +
                              word(mark) + " PATH=" + word(box.dir.path() / "stub") +
                              ":$PATH setsid sh -c " + word(line) + " >/dev/null 2>&1 & echo $! >" +
                              word(box.dir.path() / "pid");
    EXPECT_EQ(std::system(start.c_str()), 0);
    EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(mark); })) << line;
    return std::stoi(test::ReadFile(box.dir.path() / "pid"));
  }

  std::vector<std::string> leftBeside() {
    std::vector<std::string> left;
    const std::string name = fs::path(archive).filename().string();
    for (const auto& e : fs::directory_iterator(box.dir.path())) {
      const std::string beside = e.path().filename().string();
      if (beside.starts_with(name + ".") || beside.starts_with("." + name + "."))
        left.push_back(beside);
    }
    return left;
  }
};

TEST_P(TarChange, KilledPartWayLeavesTheArchiveWhole) {
  const Changed& c = GetParam();
  ASSERT_TRUE(type);
  box.dir.write("tree/a.txt", "a");
  box.dir.write("tree/b.txt", "b");
  ASSERT_EQ(run(type->addCmd, {"a.txt", "b.txt"}, box.dir.path() / "tree"), 0);
  const std::string before = test::ReadFile(archive);
  // The stub writes part of its output and stands still (a slow archiver is
  // the thing under test): tar while it deletes members, a compressor while
  // it compresses; everything else runs the real program.
  const std::string real = "/usr/bin/" + std::string(c.stubbed);
  const std::string stuck = "printf partial >>\"$out\"\n: >\"$STUB_MARK\"\nexec sleep 600\n";
  box.dir.write("stub/" + std::string(c.stubbed),
                std::string(c.stubbed) == "tar"
                    ? "#!/bin/sh\ncase \" $* \" in *\" --delete \"*) ;; *) exec " + real +
                          " \"$@\";; esac\nfor a; do case $p in -f|-vf) out=$a;; esac; p=$a; "
                          "done\n" + stuck
                    : "#!/bin/sh\ncase \" $* \" in *\" -d\"*) exec " + real +
                          " \"$@\";; esac\nout=/dev/stdout\n" + stuck);
  fs::permissions(box.dir.path() / "stub" / c.stubbed, fs::perms::owner_all);
  for (const auto* command : {&type->deleteCmd, &type->addCmd, &type->moveCmd}) {
    const pid_t group = startStuck(*command);
    ASSERT_EQ(kill(-group, SIGTERM), 0);
    EXPECT_TRUE(test::WaitUntil([&] { return kill(-group, 0) != 0; })) << **command;
    EXPECT_EQ(test::ReadFile(archive), before) << **command;
    EXPECT_TRUE(fs::exists(box.dir.path() / "tree/a.txt")) << "a killed move keeps its file";
    EXPECT_EQ(leftBeside(), std::vector<std::string>{}) << **command;
  }
  // A kill that leaves no time to clean up leaves the copy, which the next
  // change removes.
  const pid_t group = startStuck(type->addCmd);
  ASSERT_EQ(kill(-group, SIGKILL), 0);
  EXPECT_TRUE(test::WaitUntil([&] { return kill(-group, 0) != 0; }));
  EXPECT_EQ(test::ReadFile(archive), before);
  EXPECT_EQ(leftBeside().size(), 1u);
  fs::remove_all(box.dir.path() / "stub");
  ASSERT_EQ(run(type->deleteCmd, {"b.txt"}, box.dir.path() / "tree"), 0);
  EXPECT_EQ(leftBeside(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TarChange,
                         ::testing::Values(Changed{"TAR", "t.tar", "tar"},
                                           Changed{"TAR.GZ", "t.tar.gz", "gzip"},
                                           Changed{"TAR.BZ2", "t.tar.bz2", "bzip2"},
                                           Changed{"TAR.XZ", "t.tar.xz", "xz"},
                                           Changed{"TAR.ZST", "t.tar.zst", "zstd"}),
                         test::IdAsTestName());

// Extracting without folders cuts the folders off the members' names only: a
// link keeps the target it was stored with (tar's --xform, bsdtar's -s).
TEST(ShippedCommandsFlat, LinksKeepTheirStoredTargets) {
  for (const auto& [id, make] : {std::pair{"TAR", "tar -cf A a"},
                                 std::pair{"CPIO", "bsdtar --format newc -cf A a"}}) {
    test::Sandbox box;
    test::ScriptedDesktop desktop;
    test::UseShippedArchivers(box);
    ArcTypeList types;
    ASSERT_EQ(LoadArchivers(types, desktop), 0);
    const ArcType* type = test::EntryById(types, id);
    ASSERT_TRUE(type) << id;
    fs::create_directories(box.dir.path() / "a/b");
    fs::create_symlink("/etc/hostname", box.dir.path() / "a/l_abs");
    fs::create_symlink("../outside.txt", box.dir.path() / "a/b/up");
    std::string command = make;
    command.replace(command.find('A'), 1, "t");
    ASSERT_EQ(std::system(command.c_str()), 0) << id;
    fs::create_directory(box.dir.path() / "flat");
    ShellCommand line = ShellCommand::FromUser(*type->extractCmd).addWord("../t");
    line.addWord("a/l_abs").addWord("a/b/up");
    EXPECT_EQ(RunCommandProcessor(line, "out.txt", desktop, (box.dir.path() / "flat").string())
                  .exitCode,
              0)
        << id;
    EXPECT_EQ(fs::read_symlink(box.dir.path() / "flat/l_abs"), "/etc/hostname") << id;
    EXPECT_EQ(fs::read_symlink(box.dir.path() / "flat/up"), "../outside.txt") << id;
  }
}

// Without its password an encrypted archive ends in the archiver's error.
TEST(ShippedCommandsEncrypted, ExtractAndTestFailRatherThanWait) {
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  desktop.quitAfterPumps = 600;
  test::UseShippedArchivers(box);
  box.dir.write("a.txt", "secret text");
  ASSERT_EQ(std::system("zip -q -P pw enc.zip a.txt && 7z a -bd -ppw enc.7z a.txt >/dev/null && "
                        "7z a -bd -ppw -mhe=on head.7z a.txt >/dev/null && rm a.txt"),
            0);
  ArcTypeList types;
  ASSERT_EQ(LoadArchivers(types, desktop), 0);
  for (const auto& [id, file] : {std::pair{"ZIP", "enc.zip"}, {"7Z", "enc.7z"}, {"7Z", "head.7z"}}) {
    const ArcType* type = test::EntryById(types, id);
    ASSERT_TRUE(type);
    for (const auto* command : {&type->extractCmd, &type->extractDirsCmd, &type->testCmd}) {
      ShellCommand line = ShellCommand::FromUser(**command).addWord(file);
      if (command != &type->testCmd) line.addWord("a.txt");
      desktop.pumps = 0;
      const CommandRun r = RunCommandProcessor(line, "out.txt", desktop);
      EXPECT_FALSE(r.quitRequested) << line.text();
      EXPECT_NE(r.exitCode, 0) << line.text();
      EXPECT_NE(test::ReadFile(box.dir.path() / "a.txt"), "secret text") << line.text();
    }
  }
}


// Adding (or moving) a name a tar already holds replaces the stored copy
// instead of appending a second one, the files below a folder included. The
// copy a tar is changed in keeps the archive's mode; a new one, made by add
// or move, gets the user's.
struct Replacing {
  const char* id;
  const char* archive;
  const char* lister;  // the real program's listing of "A"
};
void PrintTo(const Replacing& r, std::ostream* out) { *out << r.id; }

class TarAddReplaces : public ::testing::TestWithParam<Replacing>,
                       protected test::ShippedArchive {
 protected:
  TarAddReplaces() : ShippedArchive(GetParam().id, GetParam().archive) {}

  std::string realListing() {
    const fs::path out = box.dir.path() / "tf.txt";
    std::string line = GetParam().lister;
    line.replace(line.find('A'), 1, ShellCommand().addWord(archive).text());
    EXPECT_EQ(std::system((line + " >" + ShellCommand().addWord(out.string()).text()).c_str()), 0);
    return test::ReadFile(out);
  }
};

TEST_P(TarAddReplaces, NoSecondCopyOfAName) {
  ASSERT_TRUE(type);
  const fs::path src = box.dir.path() / "src";
  for (const char* name : {"a.txt", "-dash.txt", "dir/in.txt", "gone.txt"})
    box.dir.write(std::string("src/") + name, "one");
  ::umask(022);
  ASSERT_EQ(run(type->moveCmd, {"gone.txt"}, src), 0);
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0644));
  EXPECT_EQ(test::ReadFile(box.dir.path() / "out.txt").find("cannot"), std::string::npos)
      << "a new archive is no error";
  ASSERT_EQ(run(type->addCmd, {"a.txt", "-dash.txt", "dir"}, src), 0);
  fs::permissions(archive, fs::perms(0640));
  for (const char* name : {"a.txt", "-dash.txt", "dir/in.txt"})
    box.dir.write(std::string("src/") + name, "two");
  ASSERT_EQ(run(type->addCmd, {"a.txt", "dir"}, src), 0);
  ASSERT_EQ(run(type->moveCmd, {"-dash.txt"}, src), 0);
  EXPECT_FALSE(fs::exists(src / "-dash.txt"));
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0640));
  EXPECT_EQ(realListing(), "gone.txt\na.txt\ndir/\ndir/in.txt\n-dash.txt\n");
  const fs::path out = box.dir.path() / "out";
  ASSERT_EQ(run(type->extractDirsCmd, {}, out), 0);
  for (const char* name : {"a.txt", "-dash.txt", "dir/in.txt"})
    EXPECT_EQ(test::ReadFile(out / name), "two") << name;
  EXPECT_EQ(test::ReadFile(out / "gone.txt"), "one");
}

// A change through a link to the archive reaches the file the link names, as
// an archiver writing in place reaches it, and the link stays a link.
TEST_P(TarAddReplaces, ThroughALinkTheFileItNamesChanges) {
  ASSERT_TRUE(type);
  const fs::path src = box.dir.path() / "src";
  box.dir.write("src/a.txt", "one");
  box.dir.write("src/b.txt", "two");
  fs::create_directory(box.dir.path() / "real");
  const fs::path real = box.dir.path() / "real" / fs::path(archive).filename();
  fs::create_symlink(real, archive);
  ASSERT_EQ(run(type->addCmd, {"a.txt"}, src), 0);  // a new archive behind a dangling link
  ASSERT_EQ(run(type->addCmd, {"b.txt"}, src), 0);
  ASSERT_EQ(run(type->deleteCmd, {"a.txt"}, src), 0);
  EXPECT_TRUE(fs::is_symlink(archive));
  EXPECT_EQ(fs::read_symlink(archive), real);
  EXPECT_EQ(realListing(), "b.txt\n");
  std::vector<fs::path> beside;  // the archive alone: no working copy left
  for (const auto& entry : fs::directory_iterator(box.dir.path() / "real"))
    beside.push_back(entry.path());
  EXPECT_EQ(beside, std::vector<fs::path>{real});
}

// A folder added that holds the archive adds neither the archive nor the
// copy it is changed in, as tar writing in place leaves out its archive.
TEST_P(TarAddReplaces, AFolderHoldingTheArchiveLeavesItOut) {
  ASSERT_TRUE(type);
  const fs::path src = box.dir.path() / "src";
  archive = (src / fs::path(archive).filename()).string();
  box.dir.write("src/a.txt", "one");
  ASSERT_EQ(run(type->addCmd, {"."}, src), 0);
  box.dir.write("src/b.txt", "two");
  ASSERT_EQ(run(type->addCmd, {"."}, src), 0);
  const std::string listed = realListing();
  EXPECT_NE(listed.find("./b.txt\n"), std::string::npos) << listed;
  EXPECT_EQ(listed.find(fs::path(archive).filename().string()), std::string::npos) << listed;
  EXPECT_EQ(listed.find("qxtmp"), std::string::npos) << listed;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TarAddReplaces,
                         ::testing::Values(Replacing{"TAR", "t.tar", "tar -tf A"},
                                           Replacing{"TAR.GZ", "t.tar.gz", "tar -tzf A"},
                                           Replacing{"TAR.BZ2", "t.tar.bz2", "tar -tjf A"},
                                           Replacing{"TAR.XZ", "t.tar.xz", "tar -tJf A"},
                                           Replacing{"TAR.ZST", "t.tar.zst", "tar --zstd -tf A"}),
                         test::IdAsTestName());

// An image is added to by writing a new one, which holds the members alone:
// one that boots is refused and kept as it was.
class IsoAdd : public ::testing::Test, protected test::ShippedArchive {
 protected:
  IsoAdd() : ShippedArchive("ISO", "b.iso") {}
};

TEST_F(IsoAdd, ABootableImageIsRefusedAndKept) {
  ASSERT_TRUE(type);
  box.dir.write("src/f.txt", "f");
  box.dir.write("src/boot.img", std::string(2048, '\0'));
  ASSERT_EQ(std::system("xorriso -as mkisofs -R -b boot.img -c boot.cat -no-emul-boot "
                        "-o b.iso src 2>/dev/null"),
            0);
  const std::string before = test::ReadFile(archive);
  box.dir.write("more/new.txt", "n");
  ShellCommand line = ShellCommand::FromUser(*type->addCmd).addWord(archive).addWord("new.txt");
  line.addUserText("2>&1");
  const CommandRun r = RunCommandProcessor(line, (box.dir.path() / "out.txt").string(), desktop,
                                           (box.dir.path() / "more").string());
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(test::ReadFile(box.dir.path() / "out.txt").find("boot record"), std::string::npos);
  EXPECT_EQ(test::ReadFile(archive), before);
}

// An image added to keeps its label, mode and the files it holds, and one
// lying in what is added is refused.
TEST_F(IsoAdd, TheImageKeepsItsLabelAndModeAndIsNotAddedToItself) {
  ASSERT_TRUE(type);
  const fs::path d = box.dir.path() / "d";
  archive = (d / "b.iso").string();
  box.dir.write("d/f.txt", "f");
  ASSERT_EQ(std::system("cd d && bsdtar --format iso9660 --options iso9660:volume-id=MYDISK "
                        "-cf b.iso f.txt && chmod 600 b.iso"),
            0);
  box.dir.write("d/g.txt", "g");
  ASSERT_EQ(run(type->addCmd, {"g.txt"}, d), 0);
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0600));
  EXPECT_EQ(test::ReadFile(archive).substr(32768 + 40, 6), "MYDISK");
  const std::string before = test::ReadFile(archive);
  EXPECT_NE(run(type->addCmd, {"."}, d), 0);
  EXPECT_EQ(test::ReadFile(archive), before);
}

// An add to an archive of another kind than bsdtar would write anew is
// refused; a name is looked for as itself, not as a pattern; the archive
// keeps its mode.
class BsdtarAdd : public ::testing::Test, protected test::ShippedArchive {
 protected:
  BsdtarAdd() : ShippedArchive("BSDTAR", "k.bin") {}
};

TEST_F(BsdtarAdd, KeepsTheKindTheModeAndTakesNamesAsThemselves) {
  ASSERT_TRUE(type);
  box.dir.write("ab", "ab");
  box.dir.write("a*", "star");
  ASSERT_EQ(std::system("bsdtar --format newc -cf k.bin ab && bsdtar --format zip -cf z.zip ab && "
                        "chmod 600 z.zip"),
            0);
  const std::string before = test::ReadFile(archive);
  EXPECT_NE(run(type->addCmd, {"a*"}, box.dir.path()), 0);
  EXPECT_EQ(test::ReadFile(archive), before);
  archive = (box.dir.path() / "z.zip").string();
  ASSERT_EQ(run(type->addCmd, {"a*"}, box.dir.path()), 0);
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0600));
  EXPECT_EQ(std::system("test \"$(bsdtar -tf z.zip | sort | tr '\\n' ' ')\" = 'a* ab '"), 0);
}

// bsdtar never ends extracting a xar that holds two members of one name: the
// XAR commands end it by their own timeout (shortened here from its 10
// minutes) as a failure.
class XarLoop : public ::testing::Test, protected test::ShippedArchive {
 protected:
  XarLoop() : ShippedArchive("XAR", "x.xar") {}
};

TEST_F(XarLoop, EndsByItsOwnTimeout) {
  ASSERT_TRUE(type);
  box.dir.write("a/-dash", "1");
  box.dir.write("b/-dash", "2");
  ASSERT_EQ(std::system(("cd " + ShellCommand().addWord(box.dir.str()).text() +
                         " && bsdtar --format xar -cf x.xar -s ',^[ab]/,,' a/-dash b/-dash")
                            .c_str()),
            0);
  const auto shortened = [](std::string command) {
    for (std::size_t at; (at = command.find("timeout -v 600 ")) != std::string::npos;)
      command.replace(at, 15, "timeout -v 1 ");
    return std::optional<std::string>(command);
  };
  int n = 0;
  for (const auto& [command, names] :
       {std::pair{type->extractCmd, std::vector<std::string>{"-dash"}},
        std::pair{type->extractDirsCmd, std::vector<std::string>{}},
        std::pair{type->testCmd, std::vector<std::string>{}}}) {
    EXPECT_NE(run(shortened(*command), names, box.dir.path() / "x" / std::to_string(n++)), 0) << n;
  }
}

// arj keeps each member's time and mode; extraction gives them back.
class ArjExtraction : public ::testing::Test, protected test::ShippedArchive {
 protected:
  ArjExtraction() : ShippedArchive("ARJ", "t.arj") {}
};

TEST_F(ArjExtraction, RestoresTimesAndModes) {
  ASSERT_TRUE(type);
  box.dir.write("src/sub/-run me", "x");
  const fs::path file = box.dir.path() / "src/sub/-run me";
  fs::permissions(file, fs::perms(0750));
  ASSERT_EQ(std::system(("cd " + ShellCommand().addWord((box.dir.path() / "src").string()).text() +
                         " && touch -d '2026-03-04 05:06:07' 'sub/-run me' &&"
                         " arj a -r -y ../t.arj sub >/dev/null")
                            .c_str()),
            0);
  const auto stored = fs::last_write_time(file);
  int n = 0;
  for (const auto& [command, made] : {std::pair{type->extractCmd, "-run me"},
                                      std::pair{type->extractDirsCmd, "sub/-run me"}})
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"sub/-run me"}, std::vector<std::string>{}}) {
      const fs::path into = box.dir.path() / "x" / std::to_string(n++);
      EXPECT_EQ(run(command, names, into), 0);
      EXPECT_EQ(fs::status(into / made).permissions(), fs::perms(0750)) << n;
      EXPECT_EQ(fs::last_write_time(into / made), stored) << n;
    }
}

}  // namespace
}  // namespace qx
