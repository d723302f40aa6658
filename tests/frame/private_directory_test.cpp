#include "frame/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/user_directories.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// A directory of mode 0700 holding one file, as the work directory is.
fs::path PrivateTree(const test::TempDir& dir, const std::string& name) {
  const fs::path tree = dir.path() / name;
  dir.write(name + "/inside/precious.txt", "keep me");
  chmod(tree.c_str(), 0700);
  return tree;
}

// Only a directory itself, this user's, closed to group and others, is
// private; a link to one is not, nor is one the group may read.
TEST(PrivateDirectoryTest, OnlyOurOwnClosedDirectoryItselfIsPrivate) {
  test::TempDir dir;
  const fs::path tree = PrivateTree(dir, "tree");
  fs::create_directory_symlink(tree, dir.path() / "link");
  EXPECT_TRUE(IsPrivateDirectory(tree.string()));
  EXPECT_FALSE(IsPrivateDirectory((dir.path() / "link").string()));
  for (const mode_t mode : {0750, 0705, 0710, 0770}) {
    chmod(tree.c_str(), mode);
    EXPECT_FALSE(IsPrivateDirectory(tree.string())) << std::oct << mode;
  }
}

// Emptying and removing through a link to a private directory leaves what
// the link points at, the top directory and those below alike.
TEST(PrivateDirectoryTest, ALinkToAPrivateDirectoryIsNeverEmptied) {
  test::TempDir dir;
  const fs::path tree = PrivateTree(dir, "tree");
  const fs::path link = dir.path() / "link";
  fs::create_directory_symlink(tree, link);
  EmptyDirectoryTree(link.string());
  DeleteFilesIn(link.string());
  EXPECT_FALSE(RemoveDirectoryTree(link.string()));
  EXPECT_EQ(test::ReadFile(tree / "inside/precious.txt"), "keep me");

  // A link inside a private tree goes itself, its target stays.
  const fs::path work = PrivateTree(dir, "work");
  const fs::path victim = PrivateTree(dir, "victim");
  fs::create_directory_symlink(victim, work / "inside/planted");
  EXPECT_TRUE(RemoveDirectoryTree(work.string()));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_EQ(test::ReadFile(victim / "inside/precious.txt"), "keep me");
}

struct Planted {
  const char* what;
  bool usable;
};

// QX's cache and state directories are used only when they are the user's
// own alone: one of another user, a link, or one others may write to is
// refused (and said), and a fresh private directory stands in; one of ours
// that others could only read is closed to them and used.
TEST(PrivateDirectoryTest, ADirectoryNotOursAloneIsReplacedByAFreshOne) {
  test::Sandbox box;
  const bool root = geteuid() == 0;
  for (const Planted& p : {Planted{"made", true}, Planted{"ours readable", true},
                           Planted{"group writable", false}, Planted{"link", false},
                           Planted{"another user's", false}}) {
    if (std::string(p.what) == "another user's" && !root) continue;  // needs root to plant
    const fs::path base = box.dir.path() / p.what;
    const fs::path qx = base / "qx";
    fs::create_directories(base);
    const std::string kind = p.what;
    if (kind == "ours readable" || kind == "group writable" || kind == "another user's") {
      fs::create_directory(qx);
      chmod(qx.c_str(), kind == "group writable" ? 0770 : 0755);
      if (kind == "another user's") {
        ASSERT_EQ(chown(qx.c_str(), test::kOrdinaryId, test::kOrdinaryId), 0);
        chmod(qx.c_str(), 0700);
      }
    } else if (kind == "link") {
      fs::create_directory_symlink(box.dir.path(), qx);
    }
    box.env.set("XDG_CACHE_HOME", base.string());
    TakeReplacedDirectories();
    const std::string used = UserCacheDirectory();
    const auto replaced = TakeReplacedDirectories();
    EXPECT_EQ(used == qx.string(), p.usable) << p.what << ": " << used;
    EXPECT_TRUE(IsPrivateDirectory(used)) << p.what;
    EXPECT_EQ(UserCacheDirectory(), used) << p.what << ": the same for the whole run";
    if (p.usable) {
      EXPECT_TRUE(replaced.empty()) << p.what;
    } else {
      ASSERT_EQ(replaced.size(), 1u) << p.what;
      EXPECT_EQ(replaced[0].refused, qx.string());
      EXPECT_EQ(replaced[0].usedInstead, used);
      EXPECT_TRUE(used.starts_with(box.dir.str() + "/runtime/qx-") ||
                  used.starts_with("/tmp/qx-")) << used;
    }
  }
}

}  // namespace
}  // namespace qx
