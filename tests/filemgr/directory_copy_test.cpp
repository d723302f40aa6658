// Copying and moving directory trees on real files: what `cp -a` keeps,
// failures that name the entry and ask, a move to another file system, and
// the copies refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "file_op_fixtures.h"
#include "filemgr/directory_commands.h"
#include "filemgr/file_commands.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// What `cp -a` keeps of an entry, as one comparable line.
std::string Kept(const fs::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "missing";
  std::string line = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                     std::to_string(st.st_gid) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                     std::to_string(st.st_mtim.tv_nsec);
  if (S_ISLNK(st.st_mode)) return line + " -> " + fs::read_symlink(path).string();
  if (S_ISREG(st.st_mode)) return line + " " + test::ReadFile(path);
  return line;
}

// Every entry below `top` with what is kept of it.
std::map<std::string, std::string> Tree(const fs::path& top) {
  std::map<std::string, std::string> tree{{".", Kept(top)}};
  for (const auto& entry : fs::recursive_directory_iterator(top))
    tree[entry.path().lexically_relative(top)] = Kept(entry.path());
  return tree;
}

void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

void SetTime(const fs::path& path, time_t seconds) {
  const timespec times[2] = {{seconds, 5000}, {seconds, 123456789}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A tree of every kind of entry: files (one 0600, one empty, and those whose
// copy needs its mode or owner changed once made: writable by all beyond the
// umask, set-id, another user's), a read-only directory holding a file,
// links (to a file, to a directory, leading nowhere), a FIFO and a socket,
// each with its own time.
void MakeTree(test::TempDir& dir, const std::string& name) {
  const fs::path top = dir.path() / name;
  // Directories side by side and below one another, listed in turn.
  for (int i = 0; i < 40; ++i)
    dir.write(name + "/wide/level-" + std::to_string(i % 4) + "/sub/file-" + std::to_string(i),
              std::string(i, 'w'));
  dir.write(name + "/secret", "only mine\n");
  chmod((top / "secret").c_str(), 0600);
  dir.write(name + "/empty", "");
  const std::pair<const char*, mode_t> files[] = {{"shared", 0666}, {"set-id", 06755},
                                                  {"theirs", 0644}};
  for (const auto& [file, mode] : files) {
    dir.write(name + "/" + file, file);
    chmod((top / file).c_str(), mode);
  }
  if (geteuid() == 0) chown((top / "theirs").c_str(), test::kOrdinaryId, test::kOrdinaryId);
  dir.write(name + "/locked/inside", "in a read-only directory\n");
  fs::create_symlink("secret", top / "to-file");
  fs::create_symlink("locked", top / "to-dir");
  fs::create_symlink("nowhere", top / "dangling");
  ASSERT_EQ(mkfifo((top / "fifo").c_str(), 0640), 0);
  MakeSocket(top / "socket");
  time_t when = 1'600'000'000;
  for (const char* entry : {"secret", "empty", "shared", "set-id", "theirs", "locked/inside",
                            "to-file", "to-dir", "dangling", "fifo", "socket", "locked", "."})
    SetTime(top / entry, when += 1000);
  chmod((top / "locked").c_str(), 0555);
  chmod(top.c_str(), 0751);
  SetTime(top, when);
}

OperationRequest Highlighting(const fs::path& directory, const std::string& target) {
  OperationRequest request;
  request.currentDirectory = directory.parent_path();
  request.highlighted = directory.filename();
  request.targetDirectory = target;
  return request;
}

TEST(DirectoryCopyTest, CopiesATreeAsCpADoes) {
  test::TempDir dir;
  MakeTree(dir, "tree");
  fs::create_directories(dir.path() / "ours");
  fs::create_directories(dir.path() / "theirs");
  const std::string tree = (dir.path() / "tree").string();
  ASSERT_EQ(std::system(("cp -a '" + tree + "' '" + dir.str() + "/theirs/'").c_str()), 0);

  // The Dirs menu's Copy, and the Files menu's Copy with no file marked.
  for (const bool fromFiles : {false, true}) {
    SCOPED_TRACE(fromFiles);
    fs::remove_all(dir.path() / "ours/tree");
    test::TestDoors t;
    const OperationRequest request = Highlighting(tree, dir.str() + "/ours");
    const OperationOutcome out =
        fromFiles ? CopyMarked(t.doors, 1, request) : CopyDirectory(t.doors, 1, request);
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{});
    EXPECT_TRUE(out.rescanDirectories);
    EXPECT_EQ(Tree(dir.path() / "ours/tree"), Tree(dir.path() / "theirs/tree"));
    EXPECT_EQ(t.dialogs.progressTitles, std::vector<std::string>{"QX: Copy"});
  }
  EXPECT_EQ(Tree(dir.path() / "tree"), Tree(dir.path() / "theirs/tree"));
}

TEST(DirectoryCopyTest, RefusesCopiesIntoItselfAndOntoANameInTheWay) {
  test::TempDir dir;
  dir.write("tree/inner/file", "x");
  dir.write("busy/tree", "a file in the way");
  struct Case {
    std::string target, text;
  } cases[] = {
      {dir.str() + "/tree/inner",
       "Copy of \"" + dir.str() + "/tree\" to \"" + dir.str() +
           "/tree/inner/tree\" failed:  the destination lies inside the directory itself"},
      {dir.str() + "/busy", "Pathname \"" + dir.str() + "/busy/tree\" exists."},
  };
  for (const Case& c : cases) {
    test::TestDoors t;
    CopyDirectory(t.doors, 1, Highlighting(dir.path() / "tree", c.target));
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{c.text});
  }
  EXPECT_EQ(test::TreeUnder(dir.path() / "tree"),
            (std::vector<std::string>{"inner/", "inner/file"}));
  EXPECT_EQ(test::ReadFile(dir.path() / "busy/tree"), "a file in the way");
}

// A file the user may not read, in the middle of the tree: the question
// names it with the reason; Skip and Skip all go on without it, Abort stops
// there, and every directory made still gets its mode.
TEST(DirectoryCopyTest, AFailureNamesTheEntryAndAsks) {
  test::TempDir dir;
  dir.write("tree/a", "a");
  dir.write("tree/b-unreadable", "b");
  dir.write("tree/c/d", "d");
  dir.write("tree/e-unreadable", "e");
  chmod((dir.path() / "tree/b-unreadable").c_str(), 0);
  chmod((dir.path() / "tree/e-unreadable").c_str(), 0);
  chmod((dir.path() / "tree/c").c_str(), 0750);
  fs::create_directories(dir.path() / "into");
  test::HandOver({dir.path()});
  const auto question = [&](const char* name) {
    return "Copy of \"" + dir.str() + "/tree/" + name + "\" to \"" + dir.str() + "/into/tree/" +
           name + "\" failed:  Permission denied";
  };
  struct Case {
    Answer answer;
    std::size_t questions;
    std::vector<std::string> copied;  // none: as far as the copy came
  } cases[] = {{Answer::Skip, 2, {"a", "c/", "c/d"}},
               {Answer::SkipAll, 1, {"a", "c/", "c/d"}},
               {Answer::Abort, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    test::TestDoors t;
    t.desktop.answers = {c.answer, c.answer};
    ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
      CopyDirectory(t.doors, 1, Highlighting(dir.path() / "tree", dir.str() + "/into"));
    }));
    ASSERT_EQ(t.desktop.boxes.size(), c.questions);
    for (const test::RecordedBox& box : t.desktop.boxes) {
      EXPECT_TRUE(box.text == question("b-unreadable") || box.text == question("e-unreadable"))
          << box.text;
      EXPECT_EQ(box.buttons, Buttons::RetrySkipAbort);
    }
    if (!c.copied.empty()) {
      EXPECT_EQ(test::TreeUnder(dir.path() / "into/tree"), c.copied);
    }
    EXPECT_EQ(Kept(dir.path() / "into/tree"), Kept(dir.path() / "tree"));
    ASSERT_TRUE(test::RunAsOrdinaryUser([&] { fs::remove_all(dir.path() / "into/tree"); }));
  }
}

// An ordinary user's copy of another user's files is the user's own, with
// the modes of the originals, also where the umask takes bits away or the
// copy may not be written once made.
TEST(DirectoryCopyTest, AnOrdinaryUsersCopyOfOthersFilesKeepsTheirModes) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's files";
  test::TempDir dir;
  const std::pair<const char*, mode_t> files[] = {{"shared", 0666}, {"plain", 0644},
                                                  {"odd", 0705}, {"read-only", 0444}};
  for (const auto& [name, mode] : files) dir.write(std::string("tree/") + name, name);
  fs::create_directories(dir.path() / "into");
  test::HandOver({dir.path()});
  for (const auto& [name, mode] : files) {
    const fs::path file = dir.path() / "tree" / name;
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
  }
  const mode_t mask = umask(022);
  test::TestDoors t;
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    CopyDirectory(t.doors, 1, Highlighting(dir.path() / "tree", dir.str() + "/into"));
  }));
  umask(mask);
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{});
  for (const auto& [name, mode] : files) {
    struct stat st{};
    ASSERT_EQ(lstat((dir.path() / "into/tree" / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 07777, mode) << name;
    EXPECT_EQ(st.st_uid, test::kOrdinaryId) << name;
  }
}

// A move to another file system takes FIFOs, sockets and links along; one
// that fails names the entry that failed and leaves the source whole and
// nothing on the other side.
TEST(DirectoryCopyTest, MoveAcrossFileSystems) {
  test::Sandbox box;
  const fs::path other = box.dir.path() / "other";
  test::SmallTmpfs tmpfs(other, "1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why;
  MakeTree(box.dir, "tree");
  box.dir.write("big/small", "fits");
  box.dir.write("big/large", std::string(2 << 20, 'x'));
  const auto before = Tree(box.dir.path() / "tree");
  const auto moveTo = [&](const std::string& name, const std::string& to) {
    test::TestDoors t;
    t.dialogs.onCopyMove = [&](CopyMoveRequest& r) { return r.result = to, true; };
    OperationRequest request;
    request.currentDirectory = box.dir.str();
    request.highlighted = name;
    MoveDirectory(t.doors, 1, request);
    return t.boxTexts();
  };

  EXPECT_EQ(moveTo("tree", other.string() + "/tree"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(box.dir.path() / "tree"));
  EXPECT_EQ(Tree(other / "tree"), before);

  EXPECT_EQ(moveTo("big", other.string() + "/big"),
            std::vector<std::string>{"Move of \"" + box.dir.str() + "/big/large\" to \"" +
                                     other.string() + "/big/large\" failed:  " +
                                     "No space left on device"});
  EXPECT_EQ(test::ReadFile(box.dir.path() / "big/large").size(), 2u << 20);
  EXPECT_FALSE(fs::exists(other / "big"));
}

// A link to a directory is deleted as a link; what it leads to stays.
TEST(DirectoryCopyTest, DeletingALinkToADirectoryDeletesTheLink) {
  test::TempDir dir;
  dir.write("real/file", "kept");
  fs::create_symlink("real", dir.path() / "link");
  test::TestDoors t;
  t.desktop.answers = {Answer::Yes};
  OperationRequest request;
  request.currentDirectory = dir.str();
  request.highlighted = "link";
  DeleteDirectory(t.doors, 1, request);
  EXPECT_EQ(t.boxTexts(),
            std::vector<std::string>{"Confirm: Do you really want to delete \"link\"?"});
  EXPECT_FALSE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(test::ReadFile(dir.path() / "real/file"), "kept");
}

}  // namespace
}  // namespace qx
