/*
 * Tests for Profile, which reads and writes key=value entries in the [QX] section of an INI file.
 * Each write merges with the file as it is on disk, so keys written by other objects or processes
 * survive. The file is replaced through a temporary, so a killed save leaves either the old or the
 * new file. A Batch gathers writes until commit. Text, switches, numbers and raw data each have
 * their own encoding, and other sections, comments and unknown keys pass through a rewrite
 * unchanged.
 */
#include "frame/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// Passed as a size to mean no cut, since text is cut to size less one.
constexpr std::size_t kNoLimit = std::string::npos;

class ProfileTest : public ::testing::Test {
 protected:
  // Each test starts from a file created on open inside its own TempDir.
  void SetUp() override { ASSERT_TRUE(profile.open(path)); }

  // What a later run (or another process) finds in the file.
  std::optional<std::string> readBack(const std::string& key) const {
    Profile other;
    if (!other.open(path)) return std::nullopt;
    return other.readText(key, "<absent>", kNoLimit);
  }

  TempDir dir;
  // dir is declared before path, so it already exists when path is built from it.
  std::string path = dir.str() + "/QX.INI";
  Profile profile;
};

TEST_F(ProfileTest, AnyKeyAndTextRoundTripsOneLinePerEntry) {
  std::string allBytes;
  // Holds bytes 1 to 255; the nul byte gets its own case.
  for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Plain", "value"},
      {"with=equals", "a=b=c"},
      {"[Section]", "[QX]"},
      {"#hash", "; not a comment"},
      {";semi", "# not a comment"},
      {"new\nline", "two\nlines\r\n"},
      {"back\\slash", "\\n is not a newline, \\x41 is not A, trailing \\"},
      {"ünï ✓", "ümlaut ✓ 日本"},
      {" padded key ", "  padded value  "},
      {"Group: POS", ""},
      {"Nul", std::string("nul\0inside", 10)},
      {"AllBytes", allBytes},
  };
  for (const auto& [key, value] : cases) ASSERT_TRUE(profile.writeText(key, value)) << key;

  // readBack opens a second Profile, so each value is checked as stored in the file, not as held
  // in memory.
  for (const auto& [key, value] : cases) EXPECT_EQ(readBack(key), value) << key;
  const std::string text = ReadFile(path);
  // Embedded newlines and carriage returns are escaped, so the file holds the header line plus
  // exactly one line per entry: 13 in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(cases.size()) + 1);
  // In a new file the section header is written first.
  EXPECT_EQ(text.rfind("[QX]\n", 0), 0u);
}

TEST_F(ProfileTest, TextIsCutToSizeLessOne) {
  profile.writeText("Key", "abcdef");
  // Size 4 keeps 3 characters and size 7 keeps the whole 6; the fallback is cut by the same rule.
  EXPECT_EQ(profile.readText("Key", "", 4), "abc");
  EXPECT_EQ(profile.readText("Key", "", 7), "abcdef");
  EXPECT_EQ(profile.readText("Absent", "fallback", 5), "fall");
  EXPECT_EQ(profile.readText("Absent", "fallback", kNoLimit), "fallback");
}

TEST_F(ProfileTest, SwitchCountsOnlyItsFirstCharacter) {
  // A first character of '1' or '9' reads on. '0', 'Y', a space or an empty value reads off,
  // whatever follows it.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1", true}, {"0", false}, {"01", false}, {"1x", true},
      {"Y", false}, {"9", true}, {"", false}, {" 1", false},
  };
  for (const auto& [stored, on] : cases) {
    profile.writeText("Switch", stored);
    EXPECT_EQ(profile.readSwitch("Switch"), on) << '"' << stored << '"';
  }
  // An absent key gives nullopt, not false.
  EXPECT_EQ(profile.readSwitch("Absent"), std::nullopt);

  profile.writeSwitch("On", true);
  profile.writeSwitch("Off", false);
  // writeSwitch stores "1" and "0".
  EXPECT_EQ(readBack("On"), "1");
  EXPECT_EQ(readBack("Off"), "0");
}

TEST_F(ProfileTest, NumbersAreDecimalAndTheOlderHexFormStillReads) {
  // Each value is written, read back raw from the file, then read as a number again; INT_MIN and
  // INT_MAX stay exact.
  const std::vector<std::pair<std::int32_t, std::string>> written = {
      {26, "26"}, {0, "0"}, {-1, "-1"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"},
      // Eight digits would read as the older form: the "+" keeps them decimal.
      {12345678, "+12345678"}, {10000000, "+10000000"}, {123456789, "123456789"}};
  for (const auto& [value, text] : written) {
    ASSERT_TRUE(profile.writeNumber("N", value));
    EXPECT_EQ(readBack("N"), text);
    EXPECT_EQ(profile.readNumber("N"), value) << text;
  }
  // Eight-character values read as hex with the lowest byte first, so "1a000000" gives 26 and
  // "78563412" gives 0x12345678. Other values read as decimal with an optional sign. A value
  // beyond int32, a stray character, a leading space or a lone sign reads as nullopt.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> stored = {
      {"1a000000", 26}, {"10000000", 16}, {"ffffffff", -1}, {"78563412", 0x12345678},
      {"1000", 1000}, {"+7", 7}, {"-0", 0},
      {"zz563412", std::nullopt}, {"", std::nullopt}, {"12x", std::nullopt},
      {"+", std::nullopt}, {"2147483648", std::nullopt}, {" 5", std::nullopt}};
  for (const auto& [text, value] : stored) {
    profile.writeText("N", text);
    EXPECT_EQ(profile.readNumber("N"), value) << '"' << text << '"';
  }
}

TEST_F(ProfileTest, KeysStandAsTheyAreAndEscapedOnesStillRead) {
  // Keys holding '#' or ':' are written as they are, not escaped.
  profile.writeText("Mask#0", "*.zip");
  profile.writeText("Group: POS", "x");
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("\nMask#0=*.zip\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nGroup: POS=x\n"), std::string::npos) << text;

  // An older profile escaped "#" in keys; reading and rewriting it both work.
  dir.write("QX.INI", "[QX]\nMask\\x231=*.txt\nSaveTimer=1a000000\n");
  // The escaped "\x23" form of '#' in a stored key still matches "Mask#1".
  EXPECT_EQ(profile.readText("Mask#1", "", kNoLimit), "*.txt");
  EXPECT_EQ(profile.readNumber("SaveTimer"), 26);
  profile.writeText("Mask#1", "*.doc");
  profile.writeNumber("SaveTimer", 26);
  // The rewrite replaces the escaped line in place with the plain key, and the old hex number
  // becomes decimal.
  EXPECT_EQ(ReadFile(path), "[QX]\nMask#1=*.doc\nSaveTimer=26\n");
}

TEST_F(ProfileTest, RawDataRoundTripsOnlyAtItsOwnLength) {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  // Raw data is stored as two lowercase hex digits per byte: 512 characters for 256 bytes.
  ASSERT_TRUE(profile.writeData("Raw", bytes));
  EXPECT_EQ(profile.readData("Raw", 256), bytes);
  // Asking for a length other than the stored one gives nullopt, not a partial result.
  EXPECT_EQ(profile.readData("Raw", 255), std::nullopt);
  EXPECT_EQ(readBack("Raw")->substr(0, 8), "00010203");
  // 504 is 512 less 8, so this checks the last four bytes.
  EXPECT_EQ(readBack("Raw")->substr(504), "fcfdfeff");
}

TEST_F(ProfileTest, RemoveDeletesOnlyThatKey) {
  profile.writeText("Gone", "1");
  profile.writeText("Stays", "2");
  ASSERT_TRUE(profile.remove("Gone"));
  // readBack's fallback "<absent>" shows the key is gone from the file itself.
  EXPECT_EQ(readBack("Gone"), "<absent>");
  EXPECT_EQ(readBack("Stays"), "2");
}

TEST_F(ProfileTest, RewriteKeepsOtherSectionsCommentsAndUnknownKeys) {
  // A hand-written file with comments before, inside and after [QX], ending on a line without a
  // newline.
  dir.write("QX.INI",
            "; written by hand\n[Other]\nReader=not ours\n[QX]\nUnknown=keep me\nReader=old\n"
            "# comment inside\n\n[Tail]\nx=y");
  profile.writeText("Reader", "new");
  profile.writeText("Added", "1");
  // Reader changes in place, Added goes after the last line of the [QX] section and before the
  // blank line, and [Tail] gains a final newline.
  EXPECT_EQ(ReadFile(path),
            "; written by hand\n[Other]\nReader=not ours\n[QX]\nUnknown=keep me\nReader=new\n"
            "# comment inside\nAdded=1\n\n[Tail]\nx=y\n");

  dir.write("QX.INI", "[Other]\nk=v\n");
  profile.writeText("Reader", "r");
  // With no [QX] section, one is appended after a blank line.
  EXPECT_EQ(ReadFile(path), "[Other]\nk=v\n\n[QX]\nReader=r\n");

  // A key repeated in a second [QX] section must not come back after removal.
  dir.write("QX.INI", "[QX]\nA=1\n[X]\nA=other\n[QX]\nA=2\nB=3\n");
  profile.remove("A");
  // remove drops the key from every [QX] section but leaves the same key in [X].
  EXPECT_EQ(ReadFile(path), "[QX]\n[X]\nA=other\n[QX]\nB=3\n");
}

TEST_F(ProfileTest, TwoWritersOnOneFileKeepEachOthersKeys) {
  Profile second;
  ASSERT_TRUE(second.open(path));
  profile.writeText("First", "1");
  // Each write merges with the file as it is now, so Second does not drop First and Third does not
  // drop Second.
  second.writeText("Second", "2");
  profile.writeText("Third", "3");
  EXPECT_EQ(readBack("First"), "1");
  EXPECT_EQ(readBack("Second"), "2");
  EXPECT_EQ(readBack("Third"), "3");
}

TEST_F(ProfileTest, BatchWritesOnceAtCommitOverTheCurrentFile) {
  profile.writeText("Old", "x");
  Profile other;
  ASSERT_TRUE(other.open(path));
  {
    // Inside the batch, writes and removals show in this object's reads but not in the file.
    Profile::Batch batch(profile);
    profile.writeText("InBatch", "1");
    profile.remove("Old");
    EXPECT_EQ(profile.readText("InBatch", "", kNoLimit), "1");
    EXPECT_EQ(profile.readText("Old", "<absent>", kNoLimit), "<absent>");
    EXPECT_EQ(ReadFile(path).find("InBatch"), std::string::npos);
    // A write by another Profile lands in the file while the batch is still open.
    other.writeText("Meanwhile", "2");
    // commit applies the batch over the current file, so Meanwhile survives beside InBatch.
    EXPECT_TRUE(batch.commit());
  }
  EXPECT_EQ(readBack("InBatch"), "1");
  EXPECT_EQ(readBack("Meanwhile"), "2");
  EXPECT_EQ(readBack("Old"), "<absent>");
}

// Many processes writing distinct keys at once: none may drop another's key.
TEST_F(ProfileTest, ConcurrentProcessesLoseNoKeys) {
  constexpr int kProcesses = 4;
  constexpr int kKeys = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // Each child opens its own Profile and writes 40 keys of its own; the parent waits for all
    // four.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Profile own;
      own.open(path);
      for (int k = 0; k < kKeys; ++k)
        own.writeText("P" + std::to_string(p) + "K" + std::to_string(k), "v");
      // _exit skips the test framework's teardown in the child.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) waitpid(pid, nullptr, 0);
  for (int p = 0; p < kProcesses; ++p) {
    // A size of 2 keeps one character, which is the whole "v".
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(profile.readText("P" + std::to_string(p) + "K" + std::to_string(k), "", 2), "v");
  }
}

// The profile holds the password hash: made for the user alone, and a mode
// the user gave it stays through a rewrite.
TEST(ProfileOpenTest, CreatesAMissingFileForTheUserAlone) {
  TempDir dir;
  const std::string path = dir.str() + "/QX.INI";
  Profile profile;
  const mode_t saved = umask(022);
  // Created under umask 022, the file is still 0600: read and write for the owner only.
  const bool opened = profile.open(path);
  umask(saved);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(profile.readText("Any", "default", 256), "default");
  ASSERT_TRUE(profile.writeText("Any", "value"));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // A mode the user adds survives the next rewrite.
  fs::permissions(path, fs::perms::group_read, fs::perm_options::add);
  ASSERT_TRUE(profile.writeText("Any", "other"));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ProfileOpenTest, UnopenableProfileReadsNothingAndSkipsWrites) {
  TempDir dir;
  // One path is a directory named QX.INI; the other has no parent directory.
  fs::create_directory(dir.path() / "QX.INI");
  for (const std::string& path : {dir.str() + "/QX.INI", dir.str() + "/missing/QX.INI"}) {
    Profile profile;
    EXPECT_FALSE(profile.open(path));
    EXPECT_FALSE(profile.isOpen());
    // readText on a closed profile gives nullopt, not the default.
    EXPECT_EQ(profile.readText("Key", "default", 256), std::nullopt);
    EXPECT_EQ(profile.readSwitch("Key"), std::nullopt);
    EXPECT_FALSE(profile.writeText("Key", "v"));
    EXPECT_FALSE(profile.remove("Key"));
  }
  // Nothing was written into the directory, and the missing parent was not created.
  EXPECT_TRUE(fs::is_empty(dir.path() / "QX.INI"));
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// ---- A save killed at any moment leaves the old profile whole.

class ProfileKilledSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Profile profile;
    ASSERT_TRUE(profile.open(path));
    profile.writeText("Keep", "intact");
    profile.writeText("Value", "old");
    // oldText is the whole file as it was before any killed save.
    oldText = ReadFile(path);
  }

  // A child process that writes `value` under "Value" and ends.
  pid_t startSave(const std::string& value) const {
    const pid_t pid = fork();
    if (pid == 0) {
      Profile profile;
      profile.open(path);
      profile.writeText("Value", value);
      _exit(0);
    }
    return pid;
  }

  // Whether `pid` holds a file of the profile's directory other than the
  // profile open: its temporary, named or not.
  bool writingTemporary(pid_t pid) const {
    std::error_code ec;
    // Reads the child's open descriptors under /proc. A descriptor whose link target lies in the
    // profile's directory but is not the profile itself is the save's temporary.
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
      const std::string target = fs::read_symlink(fd.path(), ec).string();
      if (target.rfind(dir.str() + "/", 0) == 0 && target != path) return true;
    }
    return false;
  }

  std::size_t filesBesideTheProfile() const {
    // The profile itself is subtracted, so 0 means no temporary was left over.
    return std::distance(fs::directory_iterator(dir.path()), {}) - 1;
  }

  std::optional<std::string> valueAfter() const {
    Profile profile;
    if (!profile.open(path)) return std::nullopt;
    return profile.readText("Value", "<absent>", std::string::npos);
  }

  TempDir dir;
  std::string path = dir.str() + "/QX.INI";
  std::string oldText;
};

TEST_F(ProfileKilledSaveTest, KillDuringWriteOfLargeValueKeepsOldFile) {
  // A 48 MiB value keeps the save busy long enough for the poll below to catch it.
  const pid_t pid = startSave(std::string(48 << 20, 'n'));
  ASSERT_GT(pid, 0);
  bool seen = false;
  // Busy-polls until the temporary appears or the child has already exited.
  while (!(seen = writingTemporary(pid))) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
  }
  if (seen) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Asserted only after the child is reaped, so no child is left behind.
  ASSERT_TRUE(seen) << "the save ended before its temporary file was seen";
  // The child must have died from the kill, not finished its save.
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(ReadFile(path), oldText);
  EXPECT_EQ(filesBesideTheProfile(), 0u);
  EXPECT_EQ(valueAfter(), "old");
}

// The temporary has no name until it is complete; one killed in the moment
// between naming and renaming it is removed when the profile is next opened.
TEST_F(ProfileKilledSaveTest, KillAtAnyMomentLeavesOldOrNewValueAndNoLitter) {
  const std::string newValue(1 << 20, 'n');
  // A fixed seed makes the kill delays repeat from run to run.
  std::mt19937 random(20240601);
  // Delays span 0 to 20 ms.
  std::uniform_int_distribution<long> delayNs(0, 20'000'000);
  for (int round = 0; round < 100; ++round) {
    const pid_t pid = startSave(newValue);
    ASSERT_GT(pid, 0);
    // The random moment of the kill is what the test is about.
    std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    // Right after a kill, at most one named temporary may be left.
    EXPECT_LE(filesBesideTheProfile(), 1u);
    const auto value = valueAfter();
    ASSERT_TRUE(value == "old" || value == newValue) << "round " << round;
    // Opening the profile in valueAfter removed any leftover, so no file remains beside it.
    ASSERT_EQ(filesBesideTheProfile(), 0u) << "round " << round;
    Profile profile;
    ASSERT_TRUE(profile.open(path));
    EXPECT_EQ(profile.readText("Keep", "", 256), "intact");
    // Puts the old value back so the next round starts the same way.
    profile.writeText("Value", "old");
  }
}

// A QX.INI that a dotfile manager keeps as a link is saved through the link,
// whether it points by a relative or an absolute name, or at a file not made yet.
TEST(ProfileLinks, ASymlinkedProfileIsSavedThrough) {
  TempDir dir;
  fs::create_directories(dir.path() / "dotfiles");
  fs::create_directories(dir.path() / "config");
  const fs::path target = dir.path() / "dotfiles/QX.INI";
  // The relative link resolves from the link's own directory, config, to reach dotfiles.
  for (const fs::path& link : {fs::path("../dotfiles/QX.INI"), target}) {
    for (bool exists : {true, false}) {
      fs::remove(target);
      // When the target does not exist yet, the save creates it through the link.
      if (exists) dir.write("dotfiles/QX.INI", "[QX]\nOld=1\n");
      const fs::path ini = dir.path() / "config/QX.INI";
      fs::remove(ini);
      fs::create_symlink(link, ini);
      Profile profile;
      ASSERT_TRUE(profile.open(ini.string()));
      ASSERT_TRUE(profile.writeText("FileMask", "*.zip"));
      // The save writes through the link instead of putting a regular file in its place.
      EXPECT_TRUE(fs::is_symlink(ini)) << link;
      EXPECT_EQ(profile.readText("FileMask", "", 256), "*.zip");
      EXPECT_NE(ReadFile(target).find("FileMask=*.zip"), std::string::npos) << link;
      // Old=1 survives only when the target held it beforehand.
      EXPECT_EQ(ReadFile(target).find("Old=1") != std::string::npos, exists) << link;
    }
  }
}

}  // namespace
}  // namespace qx
