// The Dirs menu on real directories: the delete guards, wiping a tree that
// links outside itself, make, move/rename, the tree cache, and the
// target/current commands.
#include "filemgr/directory_commands.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "file_op_fixtures.h"
#include "filemgr/directory_op.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The directory Delete of `name` in `current`, the desktop answering `answers`.
OperationOutcome DeleteAnswering(test::TestDoors& t, const std::string& current,
                                 const std::string& name, std::deque<Answer> answers) {
  // Clearing the recorded boxes first makes boxTexts() report only this call's messages, since a
  // test may reuse one TestDoors for several deletes, as WipeRemovesLinksAndNeverWhatTheyPointAt
  // does.
  t.desktop.boxes.clear();
  // The scripted answers are used in order by the boxes the delete raises.
  t.desktop.answers = std::move(answers);
  OperationRequest request;
  request.currentDirectory = current;
  request.highlighted = name;
  return DeleteDirectory(t.doors, 1, request);
}

// Each case expects one refusal box with Cancel as its only button; the Z$ cases cover the name at
// three depths, while ".", ".." and the root get a different refusal.
TEST(DirectoryCommandsTest, DeleteGuards) {
  test::Sandbox box;
  // The nested Z$ tree is checked after the loop to show that no refused delete removed anything.
  fs::create_directories(box.dir.path() / "Z$/Z$.1/sub");
  fs::create_directories(box.dir.path() / "keep");
  struct Case {
    std::string current, name, message;
  } cases[] = {
      {box.dir.str(), "Z$", "Why would you want to remove that?"},
      {box.dir.str() + "/Z$", "Z$.1", "Why would you want to remove that?"},
      {box.dir.str() + "/Z$/Z$.1", "sub", "Why would you want to remove that?"},
      {box.dir.str(), ".", "I don't think so."},
      {box.dir.str(), "..", "I don't think so."},
      {"/", "/", "I don't think so."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current + " " + c.name);
    // A fresh TestDoors per case keeps boxes and tones from one case out of the next.
    test::TestDoors t;
    // No answers are scripted, so the refusal cannot depend on a reply.
    const OperationOutcome out = DeleteAnswering(t, c.current, c.name, {});
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(t.desktop.boxes[0].buttons, Buttons::Cancel);
    // Even a refused delete asks for the directory list to be rescanned.
    EXPECT_TRUE(out.rescanDirectories);
  }
  EXPECT_TRUE(fs::exists(box.dir.path() / "Z$/Z$.1/sub"));

  // A system directory is warned about with three tones; Cancel to the wipe
  // question leaves everything and refreshes nothing.
  test::TestDoors t;
  // Enter acknowledges the system-directory warning and Cancel answers the wipe question after it;
  // the test relies on /usr/share existing on the machine.
  const OperationOutcome out =
      DeleteAnswering(t, "/usr/", "share", {Answer::Enter, Answer::Cancel});
  EXPECT_EQ(t.boxTexts(),
            (std::vector<std::string>{
                "WARNING:  \"/usr/share\" smells like a system directory!",
                "WARNING:  This can destroy a lot of data fast!\n\nWipe files and subdirectories "
                "of \"/usr/share\", too?"}));
  // Three tones go with the warning; only the pitch of the middle one, 500 Hz, is pinned.
  ASSERT_EQ(t.desktop.tones.size(), 3u);
  EXPECT_EQ(t.desktop.tones[1].hz, 500);
  EXPECT_FALSE(out.rescanDirectories);
  EXPECT_TRUE(fs::exists("/usr/share"));
}

// The tree holds a read-only file, a hidden file, a nested directory, a link to a directory
// outside and a link to a file outside, so the wipe must remove each kind while
// outside/precious.txt survives.
TEST(DirectoryCommandsTest, WipeRemovesLinksAndNeverWhatTheyPointAt) {
  test::Sandbox box;
  const fs::path outside = box.dir.path() / "outside";
  box.dir.write("outside/precious.txt", "keep");
  box.dir.write("tree/file.txt", "x");
  box.dir.write("tree/.hidden", "x");
  box.dir.write("tree/sub/deeper/file.txt", "x");
  fs::create_directory_symlink(outside, box.dir.path() / "tree/sub/to-outside");
  fs::create_symlink(outside / "precious.txt", box.dir.path() / "tree/to-file");
  // Mode 0444 checks that a file without write permission is still wiped; unlinking depends on the
  // directory's permissions, not the file's.
  chmod((box.dir.path() / "tree/file.txt").c_str(), 0444);

  // No to the wipe: the directory is not empty and stays.
  test::TestDoors t;
  // No to the wipe question leaves only the plain removal, which fails on the non-empty tree and
  // reports it in the last box.
  DeleteAnswering(t, box.dir.str(), "tree", {Answer::No});
  EXPECT_EQ(t.boxTexts().back(),
            "Unable to remove directory \"" + box.dir.str() + "/tree\":  Directory not empty");
  EXPECT_TRUE(fs::exists(box.dir.path() / "tree/file.txt"));

  const OperationOutcome out = DeleteAnswering(t, box.dir.str(), "tree", {Answer::Yes});
  // A successful wipe shows only its question, with no error box after it.
  EXPECT_EQ(t.desktop.boxes.size(), 1u);  // the question alone
  EXPECT_TRUE(out.rescanDirectories);
  EXPECT_FALSE(fs::exists(box.dir.path() / "tree"));
  // The file reached through both links keeps its contents.
  EXPECT_EQ(test::ReadFile(outside / "precious.txt"), "keep");
  // pumps counts how often the desktop was serviced; at least one such call must happen while the
  // wipe runs.
  EXPECT_GT(t.desktop.pumps, 0);  // the windows stay alive during a wipe
}

// Wiping a link to a directory, a private one of mode 0700 included, empties
// nothing: the link is not the directory it names.
TEST(DirectoryCommandsTest, WipeOfALinkLeavesWhatItPointsAt) {
  test::Sandbox box;
  box.dir.write("private/sub/precious.txt", "keep");
  const fs::path target = box.dir.path() / "private";
  // owner_all with replace sets exactly 0700 on the target.
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(target, box.dir.path() / "link");
  // WipeDirectory on the link path returns -1 instead of following the link into the private
  // directory.
  EXPECT_EQ(WipeDirectory((box.dir.path() / "link").string()), -1);
  EXPECT_EQ(test::ReadFile(target / "sub/precious.txt"), "keep");
}

TEST(DirectoryCommandsTest, WipeStaysOnItsOwnFileSystem) {
  test::Sandbox box;
  box.dir.write("tree/file.txt", "x");
  box.dir.write("tree/mnt/under.txt", "hidden by the mount");
  // under.txt is written before the mount so the tmpfs hides it; reading it at the end shows the
  // directory beneath the mount point was untouched.
  const fs::path mount = box.dir.path() / "tree/mnt";
  // In a mount namespace of its own, so that nothing stays mounted after the test.
  const std::string result = test::RunInChild([&]() -> std::string {
    // Making / recursively private keeps the tmpfs from showing up outside the new namespace; if
    // unshare or either mount fails, as without privilege, the test is skipped.
    if (unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("qxtest", mount.c_str(), "tmpfs", 0, nullptr) != 0)
      return "skip";
    // mounted.txt lives on the tmpfs, so its survival shows the wipe did not descend into the
    // mount.
    std::ofstream(mount / "mounted.txt") << "keep";
    test::TestDoors t;
    DeleteAnswering(t, box.dir.str(), "tree", {Answer::Yes});
    // Each observation becomes one line: the last box text, whether file.txt was wiped, and the
    // contents of mounted.txt.
    std::string seen = t.boxTexts().back() + "\n";
    seen += fs::exists(box.dir.path() / "tree/file.txt") ? "file kept\n" : "file wiped\n";
    seen += test::ReadFile(mount / "mounted.txt") + "\n";
    return seen;
  });
  if (result == "skip") GTEST_SKIP() << "no mount namespace for a test mount here";
  // The wipe removes file.txt on the tree's own file system, fails at the mount point with EBUSY,
  // names that entry in the error, and mounted.txt still reads "keep".
  EXPECT_EQ(result, "Unable to remove directory \"" + box.dir.str() + "/tree\":  \"" +
                        mount.string() + "\" could not be deleted:  Device or resource busy\n" +
                        "file wiped\nkeep\n");
  // Once the child's namespace is gone, the original directory under the mount point still holds
  // under.txt.
  EXPECT_EQ(test::ReadFile(mount / "under.txt"), "hidden by the mount");
}

// An entry the wipe could not delete is named with the reason, not only the
// directory left "not empty".
TEST(DirectoryCommandsTest, AWipeThatFailsNamesTheEntry) {
  test::Sandbox box;
  box.dir.write("tree/gone.txt", "x");
  box.dir.write("tree/locked/stays.txt", "x");
  test::HandOver({box.dir.path()});
  // Mode 0555 on locked keeps an ordinary user from unlinking stays.txt, since removing an entry
  // needs write permission on its directory; root would bypass that check, hence
  // RunAsOrdinaryUser.
  chmod((box.dir.path() / "tree/locked").c_str(), 0555);
  test::TestDoors t;
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    DeleteAnswering(t, box.dir.str(), "tree", {Answer::Yes});
  }));
  EXPECT_EQ(t.boxTexts().back(), "Unable to remove directory \"" + box.dir.str() +
                                     "/tree\":  \"" + box.dir.str() +
                                     "/tree/locked/stays.txt\" could not be deleted:  " +
                                     "Permission denied");
  // gone.txt is removed even though the wipe as a whole fails.
  EXPECT_FALSE(fs::exists(box.dir.path() / "tree/gone.txt"));
  // Restoring 0755 lets the sandbox's cleanup remove locked and its file.
  chmod((box.dir.path() / "tree/locked").c_str(), 0755);
}

TEST(DirectoryCommandsTest, MakeCreatesEveryLevelAndDropsTheTreeCache) {
  test::Sandbox box;
  // The cache path belongs to the mount point holding the sandbox; writing "stale" there lets the
  // test see that making a directory deletes it.
  const fs::path cache = TreeCacheFile(MountPointOf(box.dir.str()));
  fs::create_directories(cache.parent_path());
  std::ofstream(cache) << "stale";
  test::TestDoors t;
  // The scripted string answers the name prompt; its slashes ask for three levels at once.
  t.dialogs.strings = {"one/two/three"};
  OperationRequest request;
  request.currentDirectory = box.dir.str();
  const OperationOutcome out = MakeDirectory(t.doors, 1, request);
  EXPECT_EQ(t.dialogs.prompts, std::vector<std::string>{"Enter name for new directory:"});
  EXPECT_TRUE(out.rescanDirectories);
  EXPECT_TRUE(fs::is_directory(box.dir.path() / "one/two/three"));
  EXPECT_FALSE(fs::exists(cache));
  // An empty box list means no question or error was shown.
  EXPECT_TRUE(t.desktop.boxes.empty());

  // Cancel makes nothing.
  EXPECT_FALSE(MakeDirectory(t.doors, 1, request).rescanDirectories);
}

TEST(DirectoryCommandsTest, MoveRenamesAndMovesAcrossFileSystems) {
  test::Sandbox box;
  box.dir.write("old/inner/file.txt", "data");
  // A relative link whose text must come through both moves unchanged.
  fs::create_symlink("inner/file.txt", box.dir.path() / "old/link");
  std::string other = "/dev/shm/qxtest.XXXXXX";
  // mkdtemp fills in the XXXXXX in place; /dev/shm gives a directory usually on a different file
  // system from the sandbox.
  ASSERT_TRUE(mkdtemp(other.data()));
  struct Case {
    std::string to;
  } cases[] = {{box.dir.str() + "/renamed"}, {other + "/moved"}};
  std::string from = box.dir.str() + "/old";
  // The cases run in order and from becomes each destination, so the second case moves the renamed
  // tree onto the other file system.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    test::TestDoors t;
    t.dialogs.onCopyMove = [&](CopyMoveRequest& r) {
      // The dialog must be asked for a path that must not exist yet, starting from the directory
      // being moved.
      EXPECT_TRUE(r.selectPath && r.mustNotExist);
      EXPECT_EQ(r.startDirectory, from);
      r.result = c.to;
      return true;
    };
    OperationRequest request;
    request.currentDirectory = fs::path(from).parent_path();
    request.highlighted = fs::path(from).filename();
    const OperationOutcome out = MoveDirectory(t.doors, 1, request);
    EXPECT_TRUE(t.desktop.boxes.empty());
    EXPECT_TRUE(out.rescanDirectories);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::ReadFile(c.to + "/inner/file.txt"), "data");
    // read_symlink returns the link text, so an unchanged "inner/file.txt" shows the link was
    // copied, not rewritten.
    EXPECT_EQ(fs::read_symlink(c.to + "/link"), "inner/file.txt");
    from = c.to;
  }
  fs::remove_all(other);

  // The same path again, or Cancel: a low beep and nothing else.
  test::TestDoors t;
  OperationRequest request;
  request.currentDirectory = box.dir.str();
  // No onCopyMove handler is set for this move of a missing "gone", and the only effect expected
  // is a single 25 Hz tone.
  request.highlighted = "gone";
  MoveDirectory(t.doors, 1, request);
  ASSERT_EQ(t.desktop.tones.size(), 1u);
  EXPECT_EQ(t.desktop.tones[0].hz, 25);
}

// A link entered stays in the path, so ".." goes back where the user came
// from, not to the parent of the link's target.
TEST(DirectoryCommandsTest, DotDotAfterALinkGoesBack) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "far/away/target");
  fs::create_directories(dir.path() / "here");
  // The link text is relative to here/, leading two levels across to far/away/target.
  fs::create_symlink("../far/away/target", dir.path() / "here/link");
  std::string in, back;
  ASSERT_EQ(DirectoryOp(DirOperation::Change, dir.str() + "/here", "link", &in), 0);
  EXPECT_EQ(in, dir.str() + "/here/link");
  // ".." from here/link comes back to here, not to far/away.
  ASSERT_EQ(DirectoryOp(DirOperation::Change, in, "..", &back), 0);
  EXPECT_EQ(back, dir.str() + "/here");
}

TEST(DirectoryCommandsTest, TargetAndCurrent) {
  test::Sandbox box;
  const std::string a = box.dir.str() + "/a", b = box.dir.str() + "/b";
  fs::create_directories(a);
  fs::create_directories(b);
  test::TestDoors t;
  OperationRequest request;
  // currentField is kept equal to currentDirectory in each request given to the commands.
  request.currentDirectory = request.currentField = a;
  request.targetDirectory = b;

  // Swapping twice comes back to the start, TargetPath following the target.
  OperationOutcome out = SwapTargetCurrent(t.doors, request);
  EXPECT_EQ(out.currentDirectory, b);
  EXPECT_EQ(out.targetDirectory, a);
  EXPECT_TRUE(out.rescanFiles && out.rescanDirectories && out.restoreFocus);
  // The commands return outcomes instead of changing the request, so the swapped state is fed back
  // by hand.
  request.currentDirectory = request.currentField = b;
  request.targetDirectory = a;
  out = SwapTargetCurrent(t.doors, request);
  EXPECT_EQ(out.currentDirectory, a);
  EXPECT_EQ(out.targetDirectory, b);
  // After the second swap the TargetPath setting follows the new target, b.
  EXPECT_EQ(t.settings.targetPath, b);

  request.currentDirectory = request.currentField = a;
  request.targetDirectory = b;
  out = CurrentToTarget(t.doors, request);
  EXPECT_EQ(out.targetDirectory, a);
  EXPECT_EQ(t.settings.targetPath, a);

  // The request still names b as target, so TargetToCurrent makes b current.
  out = TargetToCurrent(t.doors, request);
  EXPECT_EQ(out.currentDirectory, b);

  // An empty target: only the focus comes back.
  request.targetDirectory.clear();
  out = TargetToCurrent(t.doors, request);
  // The current directory is left unset, and no file rescan is requested.
  EXPECT_FALSE(out.currentDirectory);
  EXPECT_FALSE(out.rescanFiles);
  EXPECT_TRUE(out.restoreFocus);

  // Set Target Path: the chosen path becomes the target and TargetPath.
  t.dialogs.onCopyMove = [&](CopyMoveRequest& r) {
    // Choosing a target does not require a path that does not exist yet.
    EXPECT_FALSE(r.mustNotExist);
    r.result = b;
    return true;
  };
  out = SetTargetPath(t.doors, 1, request);
  EXPECT_EQ(out.targetDirectory, b);
  EXPECT_EQ(t.settings.targetPath, b);
}

}  // namespace
}  // namespace qx
