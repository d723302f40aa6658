/*
 * Checks WriteFileAtomic and RemoveLeftOverTemporaries against the file system. A replacement is
 * expected to hold the whole new content with no temporary left beside it, and to keep the old
 * file's mode and, under root, its owner and group. A new file gets mode 0600, a link written
 * through stays a link, and a failed write changes nothing. The cleanup removes only .qxtmp
 * temporaries whose writer has ended. Each test works in its own TempDir or Sandbox, and ModeOf
 * reads the permission bits the mode tests compare.
 */
#include "frame/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::TempDir;

// Keeps the set-id, sticky and rwx bits and drops the file type. The stat result is not checked,
// so a file that cannot be read gives 0 from the zeroed struct.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(AtomicFileTest, ReplacesWholeContentAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path() / "data.bin";
  // Six bytes including a NUL and 0xff, given with an explicit length so the NUL does not end the
  // string. The data is shorter than the old content, so any leftover tail would show.
  const std::string binary("a\0b\nc\xff", 6);
  ASSERT_TRUE(WriteFileAtomic(target, "a much longer old content than the new one"));
  ASSERT_TRUE(WriteFileAtomic(target, binary));
  EXPECT_EQ(ReadFile(target), binary);
  // Only data.bin remains, so no temporary was left next to it.
  EXPECT_EQ(test::SortedNames(dir.path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFileTest, RelativeNameIsWrittenInCurrentDirectory) {
  Sandbox sandbox;
  // The relative name resolves against the current directory, which the test reads back as the
  // sandbox's.
  ASSERT_TRUE(WriteFileAtomic("plain.txt", "here"));
  EXPECT_EQ(ReadFile(sandbox.dir.path() / "plain.txt"), "here");
}

// A control file holds commands and the password hash: a new one is the
// user's alone whatever the umask, and an existing one keeps the mode given it.
TEST(AtomicFileTest, NewFileIsPrivateAndReplacementKeepsOldMode) {
  TempDir dir;
  // Under umask 022 a plain create would give 0644, so 0600 shows the mode is set whatever the
  // umask. The old umask comes back before the assert, so a failure does not leave it changed.
  const mode_t saved = umask(022);
  const bool created = WriteFileAtomic(dir.path() / "new", "x");
  umask(saved);
  ASSERT_TRUE(created);
  EXPECT_EQ(ModeOf(dir.path() / "new"), 0600u);

  const fs::path old = dir.write("old", "before");
  // 0604 is no default mode, so keeping it shows that the mode is taken from the old file.
  chmod(old.c_str(), 0604);
  ASSERT_TRUE(WriteFileAtomic(old, "after"));
  EXPECT_EQ(ModeOf(old), 0604u);
}

TEST(AtomicFileTest, ReplacementKeepsOwnerAndGroupWhenPrivileged) {
  // Giving a file to other ids needs root, so the test is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "giving a file away needs privilege";
  TempDir dir;
  const fs::path shared = dir.write("shared", "before");
  ASSERT_EQ(chown(shared.c_str(), 4321, 8765), 0);
  ASSERT_TRUE(WriteFileAtomic(shared, "after"));
  struct stat st {};
  ASSERT_EQ(stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
}

TEST(AtomicFileTest, FailureLeavesEverythingAsItWas) {
  TempDir dir;
  dir.write("target/inside", "kept");
  const auto before = test::SortedNames(dir.path());

  // Neither failure leaves a temporary behind or touches the directory's content.
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "target", "x"));         // a directory
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "f", "x"));  // no such directory
  EXPECT_EQ(test::SortedNames(dir.path()), before);
  EXPECT_EQ(ReadFile(dir.path() / "target" / "inside"), "kept");
}

TEST(AtomicFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
  TempDir dir;
  const fs::path target = dir.write("real.ini", "old");
  fs::create_symlink(target, dir.path() / "QX.INI");
  // Written through the link: the link stays a link and its target gets the new content.
  ASSERT_TRUE(WriteFileAtomic(dir.path() / "QX.INI", "new"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "QX.INI"));
  EXPECT_EQ(ReadFile(target), "new");
}

// Only temporaries of our naming whose writer has ended are removed; user
// files that look like temporaries of some program stay, whatever their pid.
TEST(AtomicFileTest, LeftOverTemporariesOfEndedWritersAreRemoved) {
  TempDir dir;
  // A child that has ended and been waited for gives a pid whose process is gone. `gone` names a
  // temporary of that pid, and `alive` names one of this running test.
  const pid_t ended = test::StartChild([] {});
  test::WaitChild(ended);
  const std::string gonePid = std::to_string(ended);
  const std::string gone = ".qxtmp." + gonePid + ".aB3xYz.~qx";
  const std::string alive = ".qxtmp." + std::to_string(getpid()) + ".aB3xYz.~qx";
  // These share the ended pid but not the full .qxtmp.<pid>.<six>.~qx form. The .qxtmp name
  // lacking the .~qx ending must stay as well.
  const std::vector<std::string> userFiles = {
      ".QX.INI." + gonePid + ".aB3xYz", ".notes." + gonePid + ".backup",
      ".bashrc." + gonePid + ".before", ".qxtmp." + gonePid + ".aB3xYz", "QX.INI"};
  for (const std::string& name : userFiles) dir.write(name, "x");
  dir.write(gone, "x");
  dir.write(alive, "x");
  // Given the path of a file, the cleanup works in that file's directory.
  RemoveLeftOverTemporaries(dir.str() + "/QX.INI");
  std::vector<std::string> expected = userFiles;
  expected.push_back(alive);
  std::sort(expected.begin(), expected.end());
  // Only `gone` is removed.
  EXPECT_EQ(test::SortedNames(dir.path()), expected);
}

}  // namespace
}  // namespace qx
