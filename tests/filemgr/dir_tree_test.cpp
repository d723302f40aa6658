// The directory tree on real directories: what it leaves out, links it does
// not follow, a mount inside a mount, and its cache reused until QX itself
// changes a directory; the Tree command.
#include "filemgr/dir_tree.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "file_op_fixtures.h"
#include "filemgr/directory_commands.h"
#include "filemgr/directory_op.h"
#include "filemgr/tree_cache.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Whether every line is indented two blanks deeper than its parent's line,
// the nearest line above it that is indented less: a depth-first listing.
bool ParentsComeFirst(const std::vector<std::string>& lines, const std::string& root) {
  std::vector<std::string> open = {root};  // the path of each level above
  for (const std::string& line : lines) {
    const std::size_t indent = line.find_first_not_of(' ');
    const std::size_t level = indent / 2;
    if (indent % 2 != 0 || level < 1 || level > open.size()) return false;
    open.resize(level);
    const std::string path = line.substr(indent);
    if (ParentDirectory(path) != open.back()) return false;
    open.push_back(path);
  }
  return true;
}

TEST(DirTreeTest, ShowsDirectoriesDepthFirstLeavingOutDotsWorkDirectoriesFilesAndLinks) {
  test::Sandbox box;
  const std::string root = fs::canonical(box.dir.path()).string() + "/root";
  for (const char* dir : {"a/b/c", "a/d", "z$/kept", "Z$/Z$.1/gone", ".hidden/gone", "e/.git/x",
                          "with blank/and\ttab"})
    fs::create_directories(root + "/" + dir);
  box.dir.write("root/a/file.txt", "not a directory");
  fs::create_directory_symlink("..", root + "/a/loop");      // a loop back up
  fs::create_directory_symlink(root + "/a", root + "/e/to-a");  // a link elsewhere

  const std::vector<std::string> lines = ScanTree(root);
  const auto line = [&](int level, const std::string& path) {
    return std::string(2 * level, ' ') + root + "/" + path;
  };
  EXPECT_EQ(Sorted(lines),
            Sorted({line(1, "a"), line(2, "a/b"), line(3, "a/b/c"), line(2, "a/d"), line(1, "z$"),
                    line(2, "z$/kept"), line(1, "e"), line(1, "with blank"),
                    line(2, "with blank/and\ttab")}));
  EXPECT_TRUE(ParentsComeFirst(lines, root));

  // The whole tree: the root line first; without SaveTrees no cache is kept.
  const std::vector<std::string> tree = BuildTree(root, false);
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree[0], root);
  EXPECT_EQ(std::vector<std::string>(tree.begin() + 1, tree.end()), lines);
  EXPECT_FALSE(ReadTreeCache(root));
}

TEST(DirTreeTest, LinesAndSearch) {
  const std::vector<std::string> lines = {"/", "  /os2", "    /os2/DLL", "\t  /tools/dll"};
  struct Case {
    std::string text;
    int line;
  };
  for (const Case& c : std::vector<Case>{{"dll", 2}, {"DLL", 2}, {"TOOLS", 3}, {"", 0}, {"x", -1}})
    EXPECT_EQ(FindTreeLine(lines, c.text), c.line) << c.text;
  EXPECT_EQ(TreeLineDirectory(lines[2]), "/os2/DLL");
  EXPECT_EQ(TreeLineDirectory(lines[3]), "/tools/dll");
  EXPECT_EQ(TreeLineDirectory("/"), "/");
}

TEST(DirTreeTest, ACacheLineMustNotSplitAName) {
  test::Sandbox box;
  EXPECT_FALSE(WriteTreeCache("/", {"  /a", "  /new\nline"}));
  EXPECT_FALSE(ReadTreeCache("/"));
  ASSERT_TRUE(WriteTreeCache("/", {"  /a", "    /a/with blank"}));
  EXPECT_EQ(*ReadTreeCache("/"), (std::vector<std::string>{"  /a", "    /a/with blank"}));
}

// A file system mounted at "outer", another one mounted at "outer/inner",
// in a mount namespace of the test's own: the tree of each, its cache reused
// and dropped when QX makes a directory, and not taken for another file
// system mounted in the same place. What was seen, as text.
std::string TreesOfMounts(const std::string& outer) {
  const std::string inner = outer + "/inner";
  if (unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("qxtest", outer.c_str(), "tmpfs", 0, nullptr) != 0)
    return "skip";
  fs::create_directories(outer + "/a/b");
  fs::create_directories(inner);
  if (::mount("qxtest", inner.c_str(), "tmpfs", 0, nullptr) != 0) return "skip";
  fs::create_directories(inner + "/in");
  const auto shown = [](const std::vector<std::string>& tree) {
    std::string text;
    for (const std::string& line : Sorted(tree)) text += line + "\n";
    return text + "--\n";
  };
  // A walk cancelled before it began leaves no cache.
  TreeWalk cancelled;
  cancelled.cancel = true;
  std::string seen = shown(BuildTree(outer, true, &cancelled));
  seen += ReadTreeCache(outer) ? "cached\n" : "not cached\n";
  seen += shown(BuildTree(outer, true));
  seen += ReadTreeCache(outer) ? "cached\n" : "not cached\n";
  fs::create_directories(outer + "/behind-our-back");
  seen += shown(BuildTree(outer, true));
  std::string made;
  DirectoryOp(DirOperation::Make, outer, "made", &made);
  seen += shown(BuildTree(outer, true));
  seen += shown(BuildTree(inner, true));
  // Another file system mounted in its place, as a swapped disk: its own tree.
  if (::umount(inner.c_str()) != 0 || ::mount("qxtest", inner.c_str(), "tmpfs", 0, nullptr) != 0)
    return "skip";
  fs::create_directories(inner + "/swapped");
  seen += shown(BuildTree(inner, true));
  return seen;
}

TEST(DirTreeTest, AMountInsideIsListedNotEnteredAndTheCacheTakesInWhatQxMakes) {
  test::Sandbox box;
  const std::string outer = fs::canonical(box.dir.path()).string() + "/outer";
  fs::create_directories(outer);
  const std::string result = test::RunInChild([&] { return TreesOfMounts(outer); });
  if (result == "skip") GTEST_SKIP() << "no mount namespace for a test mount here";
  const std::string o = outer;
  EXPECT_EQ(result,
            o + "\n--\nnot cached\n" +
            // Built from the disk: inner is listed, what lies in it is not.
            "    " + o + "/a/b\n  " + o + "/a\n  " + o + "/inner\n" + o + "\n--\n" +
                "cached\n" +
                // Read from the cache: a directory made by another program is missing.
                "    " + o + "/a/b\n  " + o + "/a\n  " + o + "/inner\n" + o + "\n--\n" +
                // QX made one: it joins the cache, which is not walked again.
                "    " + o + "/a/b\n  " + o + "/a\n  " + o + "/inner\n  " + o + "/made\n" + o +
                "\n--\n" +
                // The inner file system's own tree, then the one mounted after it.
                "  " + o + "/inner/in\n" + o + "/inner\n--\n" +
                "  " + o + "/inner/swapped\n" + o + "/inner\n--\n");
}

TEST(DirTreeTest, SubdirectoriesComeInTheOrderOfTheLists) {
  test::Sandbox box;
  const std::string root = fs::canonical(box.dir.path()).string() + "/t";
  for (const char* dir : {"b", "B", "a/z", "a/Y", "c"}) fs::create_directories(root + "/" + dir);
  EXPECT_EQ(ScanTree(root), (std::vector<std::string>{"  " + root + "/a", "    " + root + "/a/Y",
                                                      "    " + root + "/a/z", "  " + root + "/B",
                                                      "  " + root + "/b", "  " + root + "/c"}));
}

// A directory QX makes goes into the cache of its mount at its place, with
// any level above it the cache lacks; one the tree leaves out does not.
TEST(DirTreeTest, AMadeDirectoryJoinsTheCacheInOrder) {
  test::Sandbox box;
  const std::string base = fs::canonical(box.dir.path()).string();
  const std::string mount = MountPointOf(base);
  std::vector<std::string> cache;
  std::size_t level = 0;
  for (std::string at = base; at != mount; at = ParentDirectory(at)) ++level;
  for (std::string at = base; at != mount; at = ParentDirectory(at))
    cache.insert(cache.begin(), TreeLine(at, level--));
  const std::size_t depth = cache.size();
  const auto line = [&](std::size_t below, const std::string& path) {
    return TreeLine(base + "/" + path, depth + below);
  };
  for (const char* dir : {"b/x", "d"}) fs::create_directories(base + "/" + dir);
  cache.insert(cache.end(), {line(1, "b"), line(2, "b/x"), line(1, "d")});
  ASSERT_TRUE(WriteTreeCache(mount, cache));

  std::string made;
  EXPECT_EQ(DirectoryOp(DirOperation::Make, base, "c", &made), 0);
  EXPECT_EQ(DirectoryOp(DirOperation::MakeAllLevels, "/", base + "/a/n/m"), 0);
  EXPECT_EQ(DirectoryOp(DirOperation::Make, base, "b/w", &made), 0);
  EXPECT_EQ(DirectoryOp(DirOperation::Make, base, ".hidden", &made), 0);
  EXPECT_EQ(DirectoryOp(DirOperation::Make, base, "d", &made), EEXIST);
  const auto after = ReadTreeCache(mount);
  ASSERT_TRUE(after);
  std::vector<std::string> expected(cache.begin(), cache.begin() + depth);
  expected.insert(expected.end(), {line(1, "a"), line(2, "a/n"), line(3, "a/n/m"), line(1, "b"),
                                   line(2, "b/w"), line(2, "b/x"), line(1, "c"), line(1, "d")});
  EXPECT_EQ(*after, expected);

  // Removing one means walking again.
  EXPECT_EQ(DirectoryOp(DirOperation::Remove, base, "c", &made), 0);
  EXPECT_FALSE(ReadTreeCache(mount));
}

TEST(DirTreeTest, TreeCommandChangesIntoTheChosenDirectory) {
  test::Sandbox box;
  const std::string root = fs::canonical(box.dir.path()).string();
  fs::create_directories(root + "/chosen");
  test::TestDoors t;
  OperationRequest request;
  request.currentDirectory = root;

  t.dialogs.treeChoice = root + "/chosen";
  OperationOutcome out = TreeCommand(t.doors, 1, request);
  EXPECT_EQ(t.dialogs.treeOpenedOn, std::vector<std::string>{root});
  EXPECT_EQ(out.currentDirectory, root + "/chosen");
  EXPECT_TRUE(out.rescanFiles && out.rescanDirectories);

  // Quit: nothing chosen, nothing changes.
  t.dialogs.treeChoice.clear();
  out = TreeCommand(t.doors, 1, request);
  EXPECT_FALSE(out.currentDirectory);
  EXPECT_FALSE(out.rescanFiles);

  // A directory gone since the tree was read: a tone and the reason, no change.
  t.dialogs.treeChoice = root + "/gone";
  out = TreeCommand(t.doors, 1, request);
  EXPECT_FALSE(out.currentDirectory);
  EXPECT_EQ(t.desktop.tones.size(), 1u);
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{"Can't switch to directory \"" + root +
                                                   "/gone\":  No such file or directory"});
}

}  // namespace
}  // namespace qx
