// TransferFile on real files: what a copy keeps, replacing without leftovers,
// the refusals, a move that is a rename, and a move to another file system.
#include "filemgr/transfer_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "file_op_fixtures.h"
#include "platform/file_descriptor.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// stat's result is not checked: on failure the zero-initialised struct comes back, so callers see
// device 0 and inode 0.
struct stat StatOf(const fs::path& path) {
  struct stat st{};
  stat(path.c_str(), &st);
  return st;
}

// A directory on a file system other than the sandbox's, or none.
std::optional<fs::path> OtherFileSystemDirectory(const fs::path& sandbox) {
  // mkdtemp replaces the XXXXXX in place, which the string's writable data() allows.
  std::string pattern = "/dev/shm/qxtest.XXXXXX";
  if (!mkdtemp(pattern.data())) return std::nullopt;
  // If /dev/shm has the same device as the sandbox, there is no second file system to test with,
  // so the directory is removed and none is returned.
  if (StatOf(pattern).st_dev == StatOf(sandbox).st_dev) {
    fs::remove_all(pattern);
    return std::nullopt;
  }
  return fs::path(pattern);
}

TEST(TransferFileTest, CopyKeepsModeTimesAttributesAndReplacesWhole) {
  test::TempDir dir;
  // 300000 bytes ending in "end", so the comparison covers the very end of a longer file.
  const fs::path source = dir.write("src/data.bin", std::string(300000, 'x') + "end");
  chmod(source.c_str(), 0640);
  // utimensat takes access time first and modification time second; the modification time carries
  // 500 ns, so the check below shows nanoseconds are kept.
  const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
  utimensat(AT_FDCWD, source.c_str(), times, 0);
  // Setting a user attribute can fail where the file system does not support them; then the
  // attribute check is skipped rather than failed.
  const bool haveAttributes = setxattr(source.c_str(), "user.qx", "v1", 2, 0) == 0;
  const fs::path destination = dir.write("dst/data.bin", "old contents");

  // The destination already holds "old contents" and must be replaced whole.
  ASSERT_EQ(TransferFile(TransferMode::Copy, source, destination), kTransferDone);
  EXPECT_EQ(test::ReadFile(destination), test::ReadFile(source));
  const struct stat st = StatOf(destination);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
  // type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 500);
  if (haveAttributes) {
    char value[8] = {};
    EXPECT_EQ(getxattr(destination.c_str(), "user.qx", value, sizeof value), 2);
    EXPECT_STREQ(value, "v1");
  }
  // After success the destination directory must hold only the final name, so any intermediate
  // file must be gone.
  EXPECT_EQ(test::Names(dir.path() / "dst"), std::vector<std::string>{"data.bin"});  // no part file
  // A copy leaves the source in place.
  EXPECT_TRUE(fs::exists(source));

  // The longest name a directory takes is copied too.
  const std::string longest(255, 'L');
  // 255 bytes is the usual name limit on Linux file systems; the copy must still succeed at that
  // length.
  EXPECT_EQ(TransferFile(TransferMode::Copy, source, dir.path() / "dst" / longest), kTransferDone);
  EXPECT_EQ(test::ReadFile(dir.path() / "dst" / longest), test::ReadFile(source));
}

TEST(TransferFileTest, RefusalsComeBeforeAnythingIsWritten) {
  test::TempDir dir;
  const fs::path file = dir.write("a.txt", "keep me");
  // A hard link is a second name for the same inode, so copying or moving onto it must be refused
  // as the same file.
  fs::create_hard_link(file, dir.path() / "link.txt");
  const fs::path dirPath = dir.path() / "sub";
  fs::create_directory(dirPath);
  struct Case {
    TransferMode mode;
    std::string source, destination;
    int result;
  } cases[] = {
      {TransferMode::Copy, "", file, kTransferEmptyPath},
      {TransferMode::Copy, file, "", kTransferEmptyPath},
      {TransferMode::Copy, dir.str() + "/missing", dir.str() + "/x", kTransferNoSource},
      {static_cast<TransferMode>(7), file, dir.str() + "/x", kTransferBadMode},
      {TransferMode::Copy, file, file, kTransferSameFile},
      {TransferMode::Copy, file, dir.str() + "/link.txt", kTransferSameFile},
      {TransferMode::Copy, file, dir.str() + "/./a.txt", kTransferSameFile},
      {TransferMode::Move, file, dir.str() + "/link.txt", kTransferSameFile},
      {TransferMode::Copy, file, dir.str() + "/" + std::string(1100, 'n'), ENAMETOOLONG},
      {TransferMode::Copy, dirPath, dir.str() + "/copy", EISDIR},
      {TransferMode::Copy, file, dirPath, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.destination);
    // TransferFile returns its own kTransfer codes and plain errno values such as ENAMETOOLONG and
    // EISDIR in one int.
    EXPECT_EQ(TransferFile(c.mode, c.source, c.destination), c.result);
  }
  // After every refusal the file keeps its contents and the directory lists nothing new: no "x",
  // no "copy" and no long name.
  EXPECT_EQ(test::ReadFile(file), "keep me");
  EXPECT_EQ(test::Names(dir.path()), (std::vector<std::string>{"a.txt", "link.txt", "sub"}));
}

TEST(TransferFileTest, MoveOnOneFileSystemIsARename) {
  test::TempDir dir;
  const fs::path source = dir.write("a.txt", "moved");
  // A rename keeps the inode, while a copy would make a new one, so the inode tells the two apart.
  const ino_t inode = StatOf(source).st_ino;
  // The destination exists already and is replaced by the rename.
  const fs::path destination = dir.write("b/a.txt", "replaced");
  ASSERT_EQ(TransferFile(TransferMode::Move, source, destination), kTransferDone);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(StatOf(destination).st_ino, inode);
  EXPECT_EQ(test::ReadFile(destination), "moved");
}

TEST(TransferFileTest, MoveAcrossFileSystemsCopiesThenDeletes) {
  test::TempDir dir;
  const auto other = OtherFileSystemDirectory(dir.path());
  if (!other) GTEST_SKIP() << "/dev/shm is not another file system here";
  // 5 << 20 is 5 MiB.
  const std::string content(5 << 20, 'm');
  const fs::path source = dir.write("big.bin", content);
  chmod(source.c_str(), 0604);
  const fs::path link = dir.path() / "link";
  // The link's target is relative, so after the move it resolves to the big.bin moved beside it.
  fs::create_symlink("big.bin", link);
  const fs::path old = *other / "big.bin";
  { std::ofstream(old) << "old"; }

  // The move replaces the "old" file on the other file system and carries the 0604 mode over.
  EXPECT_EQ(TransferFile(TransferMode::Move, source, old), kTransferDone);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(test::ReadFile(old), content);
  EXPECT_EQ(StatOf(old).st_mode & 07777, 0604u);
  // A link moves as a link.
  EXPECT_EQ(TransferFile(TransferMode::Move, link, *other / "link"), kTransferDone);
  EXPECT_EQ(fs::read_symlink(*other / "link"), "big.bin");
  // Only the two moved entries are there, so nothing partial is left over.
  EXPECT_EQ(test::Names(*other), (std::vector<std::string>{"big.bin", "link"}));
  // /dev/shm lies outside the sandbox, so the test removes its directory itself.
  fs::remove_all(*other);
}

// A 1 GiB file with a little data at each end: its copy keeps the holes,
// on one file system and moved to another.
TEST(TransferFileTest, SparseFilesStaySparse) {
  test::TempDir dir;
  const auto other = OtherFileSystemDirectory(dir.path());
  // 1 << 30 bytes is 1 GiB.
  const std::uint64_t size = 1ull << 30;
  const fs::path source = dir.path() / "sparse.bin";
  {
    const UniqueFd fd(open(source.c_str(), O_WRONLY | O_CREAT, 0644));
    // Four bytes at the start and four ending at the last byte, at offset 1073741820; everything
    // between is never written.
    ASSERT_EQ(pwrite(fd.get(), "head", 4, 0), 4);
    ASSERT_EQ(pwrite(fd.get(), "tail", 4, size - 4), 4);
  }
  // st_blocks counts 512-byte units whatever the block size; if 1 MiB or more is already
  // allocated, the file system did not keep holes, so the test cannot show anything.
  if (StatOf(source).st_blocks * 512 >= (1 << 20)) GTEST_SKIP() << "no holes on this file system";
  struct Case {
    const char* name;
    TransferMode mode;
    fs::path destination;
  } cases[] = {{"copy", TransferMode::Copy, dir.path() / "copy.bin"},
               {"move across", TransferMode::Move, other ? *other / "moved.bin" : fs::path()}};
  fs::path from = source;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.destination.empty()) continue;  // no other file system here
    ASSERT_EQ(TransferFile(c.mode, from, c.destination), kTransferDone);
    const struct stat st = StatOf(c.destination);
    EXPECT_EQ(std::uint64_t(st.st_size), size);
    // Less than 1 MiB allocated for a 1 GiB size shows the holes survived.
    EXPECT_LT(st.st_blocks * 512, 1 << 20);
    std::printf("%s of a 1 GiB sparse file allocates %lld bytes\n", c.name,
                (long long)st.st_blocks * 512);
    const UniqueFd fd(open(c.destination.c_str(), O_RDONLY));
    // One byte more than is read and zero-filled, so each four bytes read form a C string for
    // STREQ.
    char head[5] = {}, tail[5] = {};
    EXPECT_EQ(pread(fd.get(), head, 4, 0), 4);
    EXPECT_EQ(pread(fd.get(), tail, 4, size - 4), 4);
    EXPECT_STREQ(head, "head");
    EXPECT_STREQ(tail, "tail");
    // The move case starts from the copy just made, so it also checks that a copied sparse file
    // stays sparse when moved.
    from = c.destination;
  }
  if (other) fs::remove_all(*other);
}

// A source that changes while it is copied to another file system is not
// deleted: the copy is compared with it first.
TEST(TransferFileTest, AMoveAcrossKeepsASourceThatDiffersFromItsCopy) {
  test::TempDir dir;
  const auto other = OtherFileSystemDirectory(dir.path());
  if (!other) GTEST_SKIP() << "/dev/shm is not another file system here";
  const fs::path source = dir.write("log.txt", std::string(100000, 'a'));
  struct Writer : TransferWatch {
    fs::path source;
    // The watch is told how many bytes are done of the total; returning true lets the transfer go
    // on.
    bool copied(std::uint64_t done, std::uint64_t total) override {
      if (done == total) {  // another writer, just after the last byte was copied
        // Writing "B" at offset 0 once all bytes are copied makes the source differ from the
        // finished copy.
        const UniqueFd fd(open(source.c_str(), O_WRONLY));
        EXPECT_EQ(pwrite(fd.get(), "B", 1, 0), 1);
      }
      return true;
    }
  } writer;
  writer.source = source;
  // The comparison finds the difference, so the move fails with EIO instead of deleting the
  // source.
  EXPECT_EQ(TransferFile(TransferMode::Move, source, *other / "log.txt", &writer), EIO);
  EXPECT_EQ(test::ReadFile(source), "B" + std::string(99999, 'a'));
  // The copy on the other file system is removed as well, leaving no entry there.
  EXPECT_TRUE(test::Names(*other).empty());
  fs::remove_all(*other);
}

// A watch that says stop: the copy ends part way, its partial file goes, and
// the old destination stays.
TEST(TransferFileTest, AStoppedCopyLeavesNoPartAndTheOldDestination) {
  test::TempDir dir;
  // 40 << 20 is 40 MiB, enough for the watch to be called before the copy ends.
  const fs::path source = dir.write("big.bin", std::string(40 << 20, 'z'));
  const fs::path destination = dir.write("dst/big.bin", "old");
  struct Stop : TransferWatch {
    // Returning false on the first report asks the copy to stop.
    bool copied(std::uint64_t, std::uint64_t) override { return false; }
  } stop;
  EXPECT_EQ(TransferFile(TransferMode::Copy, source, destination, &stop), kTransferCancelled);
  EXPECT_EQ(test::ReadFile(destination), "old");
  EXPECT_EQ(test::Names(dir.path() / "dst"), std::vector<std::string>{"big.bin"});
}

// A copy to a new name killed part way leaves nothing under that name, so a
// cut-short copy is never taken for a whole one.
TEST(TransferFileTest, ACopyToANewNameKilledPartWayLeavesNoFile) {
  test::TempDir dir;
  const fs::path source = dir.write("big.bin", std::string(40 << 20, 'z'));
  const fs::path destination = dir.path() / "dst" / "big.bin";
  fs::create_directory(destination.parent_path());
  struct Die : TransferWatch {
    bool copied(std::uint64_t done, std::uint64_t) override {
      // SIGKILL cannot be caught, so no clean-up in the process runs once some data has been
      // written.
      if (done > 0) raise(SIGKILL);
      return true;
    }
  };
  // The copy runs in a forked child, so only the child is killed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Die die;
    TransferFile(TransferMode::Copy, source, destination, &die);
    // _exit ends the child without returning into the test framework, in case TransferFile returns
    // without the kill.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFSIGNALED shows the child was killed, not that it finished.
  ASSERT_TRUE(WIFSIGNALED(status));
  // The new name's directory must list nothing at all after the kill.
  EXPECT_TRUE(test::Names(destination.parent_path()).empty());
}

}  // namespace
}  // namespace qx
