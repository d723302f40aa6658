#include "viewer/in_place_save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/child_process.h"
#include "support/ordinary_user.h"
#include "support/small_tmpfs.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

std::size_t EntriesIn(const fs::path& dir) {
  std::error_code ec;
  return std::distance(fs::directory_iterator(dir, ec), {});
}

class InPlaceSaveTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string backups = dir.str() + "/state/backup";
};

TEST_F(InPlaceSaveTest, TheFileItselfIsWrittenAndKeepsWhatARenameWouldLose) {
  const fs::path path = dir.write("shared/f.txt", "old contents, longer than the new\n");
  const fs::path link = dir.path() / "shared" / "hard-link.txt";
  fs::create_hard_link(path, link);
  chmod(path.c_str(), 0640);
  const bool privileged = geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
  }
  const bool attributes = setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0;
  const struct stat before = StatOf(path);

  ASSERT_EQ(SaveInPlace(path, "new\n", false, backups).outcome, SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(path), "new\n");
  EXPECT_EQ(ReadFile(link), "new\n");
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (attributes) {
    char value[8] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
  // Appending writes after the contents; the backup is gone after each save.
  ASSERT_EQ(SaveInPlace(path, "more\n", true, backups).outcome, SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(path), "new\nmore\n");
  EXPECT_EQ(EntriesIn(backups), 0u);
  EXPECT_EQ(StatOf(backups).st_mode & 0777, 0700u);
  // A new file is made whole, with the mode the umask gives a new document.
  const mode_t mask = umask(022);
  ASSERT_EQ(SaveInPlace(dir.path() / "shared" / "new.txt", "x", false, backups).outcome,
            SaveOutcome::Saved);
  umask(mask);
  EXPECT_EQ(ReadFile(dir.path() / "shared" / "new.txt"), "x");
  EXPECT_EQ(StatOf(dir.path() / "shared" / "new.txt").st_mode & 0777, 0644u);
  EXPECT_EQ(EntriesIn(dir.path() / "shared"), 3u);
}

// An ordinary user saves another user's writable file and a writable file in
// a directory the user may not change: the file keeps its owner, and nothing
// needs to be made beside it.
TEST_F(InPlaceSaveTest, AnotherUsersFileAndAReadOnlyDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  const fs::path theirs = dir.write("locked/theirs.txt", "theirs\n");
  chmod(theirs.c_str(), 0666);
  chmod(theirs.parent_path().c_str(), 0555);
  const struct stat before = StatOf(theirs);
  chmod(dir.path().c_str(), 0777);  // where the user makes the backup directory
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    EXPECT_EQ(SaveInPlace(theirs, "mine\n", false, backups).outcome, SaveOutcome::Saved);
    // A file the user may not write is refused and stays.
    const fs::path other = dir.path() / "locked" / "other.txt";
    EXPECT_EQ(SaveInPlace(other, "x", false, backups).outcome, SaveOutcome::CannotOpen);
  }));
  EXPECT_EQ(ReadFile(theirs), "mine\n");
  const struct stat after = StatOf(theirs);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// A write that fails half-way writes the old contents back and says why; the
// backup, named after the file, goes.
TEST_F(InPlaceSaveTest, AFailedWriteWritesTheOldContentsBack) {
  const fs::path path = dir.write("f.txt", "old\n");
  const std::string big(64 * 1024, 'n');
  const test::ChildEnd end = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, 16 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const SaveResult r = SaveInPlace(path, big, false, backups);
    _exit(r.outcome == SaveOutcome::PutBack && r.error == EFBIG ? 0 : 1);
  });
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(ReadFile(path), "old\n");
  EXPECT_EQ(EntriesIn(backups), 0u);
  std::string name = path.string();
  std::replace(name.begin(), name.end(), '/', '%');
  EXPECT_EQ(BackupPath(backups, path), backups + "/" + name);
}

// The same on a full disk: the old text is written back over the half-new file.
TEST_F(InPlaceSaveTest, AFullDiskGetsTheOldTextBack) {
  const fs::path full = dir.path() / "full";
  test::SmallTmpfs disk(full, "1m");
  if (!disk.mounted()) GTEST_SKIP() << disk.why;
  const std::string old(100 << 10, 'o');
  const fs::path path = dir.write("full/f.txt", old);
  dir.write("full/filler", std::string(800 << 10, 'f'));
  const SaveResult r = SaveInPlace(path, std::string(300 << 10, 'n'), false, backups);
  EXPECT_EQ(r.outcome, SaveOutcome::PutBack);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_TRUE(ReadFile(path) == old);
  EXPECT_EQ(EntriesIn(backups), 0u);
}

// No save goes ahead without its backup: with the backup directory blocked
// or on a full disk, the file stays as it was.
TEST_F(InPlaceSaveTest, NoBackupNoSave) {
  const std::string old(200 << 10, 'o');
  const fs::path path = dir.write("f.txt", old);
  dir.write("blocked", "a file where the directory should be");
  const fs::path full = dir.path() / "full";
  test::SmallTmpfs disk(full, "64k");
  for (const std::string& where : {dir.str() + "/blocked/backup", full.string() + "/backup"}) {
    SCOPED_TRACE(where);
    if (where.starts_with(full.string()) && !disk.mounted()) continue;  // disk.why
    const SaveResult r = SaveInPlace(path, "new\n", false, where);
    EXPECT_EQ(r.outcome, SaveOutcome::NoBackup);
    // The reason goes with it: a file in the way, or the full disk.
    EXPECT_EQ(r.error, where.starts_with(full.string()) ? ENOSPC : ENOTDIR) << r.error;
    EXPECT_TRUE(ReadFile(path) == old);
  }
}

// A new file that finds no room says the disk is full and leaves nothing.
TEST_F(InPlaceSaveTest, ANewFileOnAFullDiskSaysSo) {
  const fs::path full = dir.path() / "full";
  test::SmallTmpfs disk(full, "64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.why;
  const SaveResult r = SaveInPlace((full / "new.txt").string(), std::string(200 << 10, 'n'),
                                   false, backups);
  EXPECT_EQ(r.outcome, SaveOutcome::DiskFull);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(EntriesIn(full), 0u);
}

// The backup an interrupted save left is found and never written over or
// removed by the next save.
TEST_F(InPlaceSaveTest, ALeftOverBackupOutlivesTheNextSave) {
  const fs::path path = dir.write("f.txt", "half new");
  EXPECT_FALSE(LeftOverBackup(backups, path));
  fs::create_directories(backups);
  const std::string leftOver = BackupPath(backups, path);
  { std::ofstream(leftOver) << "whole old text"; }
  EXPECT_EQ(LeftOverBackup(backups, path), leftOver);
  ASSERT_EQ(SaveInPlace(path, "newer", false, backups).outcome, SaveOutcome::Saved);
  EXPECT_EQ(ReadFile(path), "newer");
  EXPECT_EQ(ReadFile(leftOver), "whole old text");
  EXPECT_EQ(EntriesIn(backups), 1u);
}

// A save stopped while the backup is made or while the file is written
// leaves the file as it was, and no backup.
TEST_F(InPlaceSaveTest, AStoppedSaveLeavesTheFileAsItWas) {
  const std::string old(9 << 20, 'o'), text(17 << 20, 'n');
  const fs::path path = dir.write("f.txt", old);
  for (const std::size_t stopAt : {std::size_t(1), old.size() + 1}) {
    std::size_t steps = 0;
    const SaveResult result =
        SaveInPlace(path, text, false, backups, [&](std::size_t done, std::size_t total) {
          ++steps;
          EXPECT_EQ(total, old.size() + text.size());
          return done < stopAt;
        });
    EXPECT_EQ(result.outcome, SaveOutcome::Cancelled) << stopAt;
    EXPECT_GE(steps, 1u);
    EXPECT_TRUE(ReadFile(path) == old) << stopAt;
    EXPECT_EQ(EntriesIn(backups), 0u);
  }
}

// Killed at any moment of a save, the file or its backup is whole: the old
// contents or the new.
TEST_F(InPlaceSaveTest, KilledDuringSavesTheFileOrItsBackupIsWhole) {
  const std::string a(3 << 20, 'a'), b((2 << 20) + 5, 'b');
  const fs::path path = dir.write("f.bin", a);
  std::mt19937 random(7);
  int partial = 0;
  // One whole save first makes the backup directory, which a child killed
  // before its first save would not have made.
  ASSERT_EQ(SaveInPlace(path, a, false, backups).outcome, SaveOutcome::Saved);
  for (int round = 0; round < 100; ++round) {
    const pid_t child = test::StartChild([&] {
      for (int i = 0;; ++i) SaveInPlace(path, i % 2 ? a : b, false, backups);
    });
    usleep(random() % 20000);  // the random moment of the kill is what the test is about
    kill(child, SIGKILL);
    test::WaitChild(child);
    // What the user does when the file is opened next: a partial file is
    // restored from the backup the killed save left; then the backup goes.
    const std::string now = ReadFile(path);
    const std::optional<std::string> leftOver = LeftOverBackup(backups, path);
    if (now != a && now != b) {
      ++partial;
      ASSERT_TRUE(leftOver) << "round " << round;
      const std::string kept = ReadFile(*leftOver);
      ASSERT_TRUE(kept == a || kept == b) << "round " << round;
      fs::copy_file(*leftOver, path, fs::copy_options::overwrite_existing);
    }
    if (leftOver) fs::remove(*leftOver);
    EXPECT_EQ(EntriesIn(dir.path()), 2u) << "round " << round;  // f.bin and state/
  }
  // The next save clears what the killed ones left in the backup directory.
  ASSERT_EQ(SaveInPlace(path, a, false, backups).outcome, SaveOutcome::Saved);
  EXPECT_EQ(EntriesIn(backups), 0u);
  std::printf("partial files recovered from the backup: %d of 100\n", partial);
}

}  // namespace
}  // namespace qx
