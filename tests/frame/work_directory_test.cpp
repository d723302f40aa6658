/*
 * Tests the work directory's life. PrepareWorkDirectory makes or reuses an owner-only
 * cache/qx/<display>/Z$ in the sandbox and records it in TheWorkDirectory. RemoveWorkDirectory
 * deletes it with its display directory and contents, and returns the process to the start
 * directory. Reusing a leftover asks a Yes/No question unless running as the shell. A refusal
 * exits with code 1, or returns false with KeepRunning. The scripted desktop records message boxes
 * and supplies the answers.
 */
#include "frame/work_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "frame/private_directory.h"
#include "platform/exit_routines.h"
#include "platform/instance_guard.h"
#include "support/child_process.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class WorkDirectoryTest : public ::testing::Test {
 protected:
  test::Sandbox sandbox;
  test::ScriptedDesktop desktop;
  // Z$ sits in one directory per display key, below cache/qx, relative to the sandbox.
  std::string relative() const { return "cache/qx/" + DisplayKey() + "/Z$"; }
  fs::path workDir() const { return sandbox.dir.path() / relative(); }
  // A file left in the work directory by an earlier run, which made it private.
  void leave(const std::string& name) const {
    // After the file is written, the loop gives Z$, its display directory and qx owner-only
    // permissions, stopping before cache. This matches what an earlier run leaves behind.
    sandbox.dir.write(relative() + "/" + name, "x");
    for (fs::path dir = workDir(); dir != sandbox.dir.path() / "cache"; dir = dir.parent_path())
      fs::permissions(dir, fs::perms::owner_all);
  }
  // Drops the exit routine a preparation in this process may have registered.
  void TearDown() override { RemoveExitRoutine("RemoveWorkDirectory"); }
};

TEST_F(WorkDirectoryTest, MadePrivateInTheCacheAndRemovedWithItsContents) {
  // The flags say a work directory is wanted and the program is not running as the shell.
  PrepareWorkDirectory(desktop, true, false);
  EXPECT_EQ(TheWorkDirectory().name, workDir().string());
  EXPECT_EQ(TheWorkDirectory().startDirectory, sandbox.dir.str());
  ASSERT_TRUE(fs::is_directory(workDir()));
  EXPECT_EQ(fs::status(workDir()).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(workDir().parent_path()).permissions(), fs::perms::owner_all);
  // The directory goes in the cache, never into the start directory.
  EXPECT_FALSE(fs::exists(sandbox.dir.path() / "Z$"));
  leave("ARCTMP.$$$");
  leave("sub/deeper/member.txt");
  // Standing inside the directory checks that removal first moves the process back to the start
  // directory.
  fs::current_path(workDir() / "sub");

  RemoveWorkDirectory(desktop);
  // The display directory goes too, not only Z$.
  EXPECT_FALSE(fs::exists(workDir().parent_path()));
  EXPECT_EQ(fs::current_path(), sandbox.dir.path());
  EXPECT_TRUE(TheWorkDirectory().name.empty());
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(WorkDirectoryTest, NoArchiversNoWorkDirectory) {
  PrepareWorkDirectory(desktop, false, false);
  EXPECT_TRUE(TheWorkDirectory().name.empty());
  EXPECT_FALSE(fs::exists(workDir()));
  RemoveWorkDirectory(desktop);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(WorkDirectoryTest, LeftOverIsReusedAfterYesEmptiedOfFiles) {
  leave("old.txt");
  leave("keep/inner.txt");
  // After Yes, files directly in Z$ are deleted, but subdirectories and their files are kept.
  desktop.answers = {Answer::Yes};
  PrepareWorkDirectory(desktop, true, false);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Work directory \"" + workDir().string() + "\" exists.  Use?");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::YesNo);
  EXPECT_FALSE(fs::exists(workDir() / "old.txt"));
  EXPECT_TRUE(fs::exists(workDir() / "keep/inner.txt"));
  RemoveWorkDirectory(desktop);
}

TEST_F(WorkDirectoryTest, RunningAsShellReusesWithoutAsking) {
  leave("old.txt");
  PrepareWorkDirectory(desktop, true, true);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_FALSE(fs::exists(workDir() / "old.txt"));
  RemoveWorkDirectory(desktop);
}

TEST_F(WorkDirectoryTest, RefusedReuseEndsTheProcessWithCodeOne) {
  leave("old.txt");
  // By default a refusal ends the process, so it runs in a child whose exit code is checked. The
  // leftover file survives.
  test::ChildEnd end = test::RunInChild([&] {
    desktop.answers = {Answer::No};
    PrepareWorkDirectory(desktop, true, false);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_TRUE(fs::exists(workDir() / "old.txt"));

  // Made in the middle of a run, a refusal leaves QX running without one.
  desktop.answers = {Answer::No};
  // With KeepRunning, the refusal returns false and no work directory is recorded.
  EXPECT_FALSE(PrepareWorkDirectory(desktop, true, false, WorkDirRefusal::KeepRunning));
  EXPECT_TRUE(TheWorkDirectory().name.empty());
  EXPECT_TRUE(fs::exists(workDir() / "old.txt"));
}

// A work directory that others may write to, or a link in its place, is never
// used or emptied, even after Yes or as the shell.
TEST_F(WorkDirectoryTest, OnlyADirectoryOfOurOwnIsReused) {
  leave("old.txt");
  // Once the directory is open to all users, no question is asked, whether after Yes or as the
  // shell. Each attempt shows only an error box and leaves the contents untouched.
  fs::permissions(workDir(), fs::perms::all);
  for (bool shell : {false, true}) {
    desktop.answers = {Answer::Yes};
    EXPECT_FALSE(PrepareWorkDirectory(desktop, true, shell, WorkDirRefusal::KeepRunning));
    EXPECT_TRUE(fs::exists(workDir() / "old.txt"));
  }
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Error);
  EXPECT_NE(desktop.boxes[0].text.find("only you can use"), std::string::npos);

  test::TempDir outside;
  outside.write("precious.txt", "keep me");
  fs::remove_all(workDir());
  // A symbolic link to another directory in place of Z$ is refused as well, and the target's file
  // stays intact.
  fs::create_directory_symlink(outside.path(), workDir());
  desktop.answers = {Answer::Yes};
  EXPECT_FALSE(PrepareWorkDirectory(desktop, true, false, WorkDirRefusal::KeepRunning));
  EXPECT_EQ(test::ReadFile(outside.path() / "precious.txt"), "keep me");
}

// The directory of an instance of a process that has ended ("<display>.<pid>",
// of a QX in secure group mode killed before its clean-up) goes at the next
// start; that of a running one stays.
TEST_F(WorkDirectoryTest, AnEndedInstancesDirectoryGoesAtTheNextStart) {
  // A child that has already been waited for gives a pid whose process has ended.
  const pid_t ended = test::StartChild([] {});
  test::WaitChild(ended);
  const fs::path qx = sandbox.dir.path() / "cache/qx";
  // Each instance directory is named <display>.<pid> and holds a nested Z$/Z$.1/m. One belongs to
  // the ended child and one to this test process.
  for (const pid_t pid : {ended, getpid()})
    sandbox.dir.write("cache/qx/" + DisplayKey() + "." + std::to_string(pid) + "/Z$/Z$.1/m", "x");
  // Every directory is made owner-only, as an earlier run would have left them.
  for (const auto& entry : fs::recursive_directory_iterator(qx))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all);
  fs::permissions(qx, fs::perms::owner_all);
  PrepareWorkDirectory(desktop, true, false);
  EXPECT_FALSE(fs::exists(qx / (DisplayKey() + "." + std::to_string(ended))));
  EXPECT_TRUE(fs::exists(qx / (DisplayKey() + "." + std::to_string(getpid())) / "Z$/Z$.1/m"));
  RemoveWorkDirectory(desktop);
}

// Removing the work directory lets its claim go with it, so that a later
// one (after a shutdown that did not happen) is made afresh.
TEST_F(WorkDirectoryTest, MadeAgainAfterItsRemoval) {
  // After removal, a second preparation, even with KeepRunning, makes a private directory anew
  // without asking.
  ASSERT_TRUE(PrepareWorkDirectory(desktop, true, false));
  RemoveWorkDirectory(desktop);
  EXPECT_FALSE(fs::exists(workDir().parent_path()));
  ASSERT_TRUE(PrepareWorkDirectory(desktop, true, false, WorkDirRefusal::KeepRunning));
  EXPECT_EQ(TheWorkDirectory().name, workDir().string());
  EXPECT_TRUE(IsPrivateDirectory(workDir().string()));
  EXPECT_TRUE(desktop.boxes.empty());
  RemoveWorkDirectory(desktop);
}

// Links inside the work directory (a planted "Z$.1" above all) are removed,
// never followed, when it is reused and when it is removed.
TEST_F(WorkDirectoryTest, LinksNeverLeadOutside) {
  test::TempDir outside;
  outside.write("precious.txt", "keep me");
  outside.write("dir/also.txt", "keep me");

  leave("old.txt");
  // A link named Z$.1 inside the leftover points at a directory outside. Reuse must remove the
  // link itself and leave its target alone.
  fs::create_directory_symlink(outside.path() / "dir", workDir() / "Z$.1");
  desktop.answers = {Answer::Yes};
  ASSERT_TRUE(PrepareWorkDirectory(desktop, true, false));
  // symlink_status looks at the link itself, while exists on the plain path would follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(workDir() / "Z$.1")));
  EXPECT_EQ(test::ReadFile(outside.path() / "dir/also.txt"), "keep me");

  // Links to a file and to a directory, at the top and one level down, check that removal unlinks
  // them rather than deleting through them.
  fs::create_symlink(outside.path() / "precious.txt", workDir() / "link.txt");
  fs::create_directory_symlink(outside.path() / "dir", workDir() / "linkdir");
  fs::create_directories(workDir() / "sub");
  fs::create_directory_symlink(outside.path() / "dir", workDir() / "sub/linkdir");
  RemoveWorkDirectory(desktop);
  EXPECT_FALSE(fs::exists(workDir()));
  EXPECT_EQ(test::ReadFile(outside.path() / "precious.txt"), "keep me");
  EXPECT_EQ(test::ReadFile(outside.path() / "dir/also.txt"), "keep me");
}

TEST_F(WorkDirectoryTest, RemovedAtExitAndAfterTermination) {
  // With the exit handlers installed, a normal exit of the child removes the work directory.
  test::ChildEnd normal = test::RunInChild([&] {
    InstallExitHandlers();
    PrepareWorkDirectory(desktop, true, false);
  });
  EXPECT_EQ(normal.exitCode, 0);
  EXPECT_FALSE(fs::exists(workDir()));

  // The work directory with a member exists before SIGTERM is sent, and it is gone once the child
  // has died from the signal.
  pid_t pid = test::StartWaitingChild([&] {
    InstallExitHandlers();
    PrepareWorkDirectory(desktop, true, false);
    leave("member.txt");
  });
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(fs::exists(workDir() / "member.txt"));
  kill(pid, SIGTERM);
  EXPECT_EQ(test::WaitChild(pid).signal, SIGTERM);
  EXPECT_FALSE(fs::exists(workDir()));
}

TEST(WorkDirectoryGuard, LeavesWorkDirectories) {
  struct Case {
    const char* path;
    const char* outside;
  };
  // OutsideWorkDirectory cuts a path at the component named exactly Z$ and returns the directory
  // that holds it, so /Z$/a gives /. A path with no such component comes back unchanged, including
  // Z$x and aZ$.
  for (const Case& c : {Case{"/home/u/Z$", "/home/u"}, Case{"/home/u/Z$/sub", "/home/u"},
                        Case{"/Z$/a", "/"}, Case{"/home/u/Z$x/a", "/home/u/Z$x/a"},
                        Case{"/home/u/aZ$/a", "/home/u/aZ$/a"}, Case{"/home", "/home"}})
    EXPECT_EQ(OutsideWorkDirectory(c.path), c.outside) << c.path;
  // The name match is case-sensitive.
  EXPECT_TRUE(IsWorkDirectoryName("Z$"));
  EXPECT_FALSE(IsWorkDirectoryName("z$"));
}

}  // namespace
}  // namespace qx
