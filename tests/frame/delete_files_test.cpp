/*
 * Tests two deletion calls. DeleteMatching takes a wildcard pattern, absolute or relative, and
 * returns 0 even when it passes entries over, or -1 for a pattern it refuses. It removes only
 * ordinary files and links, never link targets. DeleteFormatted removes one named file and returns
 * the errno of the failure, or 0.
 */
#include "frame/delete_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Only plain files and the link whose names fit are expected to go. The hidden name, the named
// pipe and the directory "sub.tmp" stay. The directory's contents stay too, and so does the link's
// target outside "work".
TEST(DeleteMatching, DeletesOrdinaryEntriesThatFit) {
  test::TempDir dir;
  const fs::path work = dir.path() / "work";
  for (const char* name : {"a.tmp", "B.TMP", "keep.txt", ".hidden.tmp", "sub.tmp/inner.tmp"})
    dir.write("work/" + std::string(name), "x");
  dir.write("target.txt", "precious");
  fs::create_symlink(dir.path() / "target.txt", work / "link.tmp");
  mkfifo((work / "pipe.tmp").c_str(), 0600);

  EXPECT_EQ(DeleteMatching((work / "*.tmp").string()), 0);
  const std::vector<std::string> left = {".hidden.tmp", "keep.txt", "pipe.tmp", "sub.tmp"};
  EXPECT_EQ(test::SortedNames(work), left);
  EXPECT_EQ(test::ReadFile(dir.path() / "target.txt"), "precious");
  EXPECT_TRUE(fs::exists(work / "sub.tmp/inner.tmp"));
}

// Permissions bind only a non-root process, so the deletions run as an ordinary user who has been
// handed the sandbox. The relative "*.log" is expected to resolve in the sandbox directory.
TEST(DeleteMatching, RelativePatternAndUndeletableFiles) {
  test::Sandbox sandbox;
  sandbox.dir.write("one.log", "");
  sandbox.dir.write("locked/two.log", "");
  sandbox.dir.write("locked/three.log", "");
  test::HandOver({sandbox.dir.path()});
  fs::permissions(sandbox.dir.path() / "locked", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_TRUE(test::RunAsOrdinaryUser([] {
    EXPECT_EQ(DeleteMatching("*.log"), 0);
    EXPECT_EQ(DeleteMatching("locked/*.log"), 0);  // passed over, no failure
  }));
  EXPECT_FALSE(fs::exists(sandbox.dir.path() / "one.log"));
  // Write access is given back so the two files left in "locked" can be counted and later cleaned
  // up.
  fs::permissions(sandbox.dir.path() / "locked", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(test::SortedNames(sandbox.dir.path() / "locked").size(), 2u);
}

TEST(DeleteMatching, RefusesEmptyAndOverlongPatterns) {
  test::TempDir dir;
  dir.write("victim", "");
  EXPECT_EQ(DeleteMatching(""), -1);
  // Cut at 1024 characters this would still be "dir/**...*" and delete the victim.
  std::string overlong = dir.str() + "/";
  // Stars pad the pattern to exactly kMaxDeletePath + 1 characters, one past the limit, so it must
  // be refused whole.
  overlong += std::string(kMaxDeletePath + 1 - overlong.size(), '*');
  EXPECT_EQ(DeleteMatching(overlong), -1);
  // A directory that does not exist is not a failure and deletes nothing.
  EXPECT_EQ(DeleteMatching((dir.path() / "missing-dir/*").string()), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "victim"));
}

TEST(DeleteFormatted, ReturnsErrno) {
  test::TempDir dir;
  dir.write("file", "");
  fs::create_directory(dir.path() / "dir");
  EXPECT_EQ(DeleteFormatted((dir.path() / "file").string()), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "file"));
  EXPECT_EQ(DeleteFormatted((dir.path() / "file").string()), ENOENT);
  // A directory cannot be removed as a file, so some non-zero errno comes back.
  EXPECT_NE(DeleteFormatted((dir.path() / "dir").string()), 0);
  // A name one character over kMaxDeletePath is refused with ENAMETOOLONG rather than passed on.
  EXPECT_EQ(DeleteFormatted(std::string(kMaxDeletePath + 1, 'a')), ENAMETOOLONG);
}

}  // namespace
}  // namespace qx
