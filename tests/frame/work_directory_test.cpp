#include "frame/work_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "platform/exit_routines.h"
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
  fs::path workDir() const { return sandbox.dir.path() / "Z$"; }
  void TearDown() override { RemoveExitRoutine("RemoveWorkDirectory"); }
};

TEST_F(WorkDirectoryTest, MadeInTheStartDirectoryAndRemovedWithItsContents) {
  PrepareWorkDirectory(desktop, true, false);
  EXPECT_EQ(TheWorkDirectory().name, workDir().string());
  EXPECT_EQ(TheWorkDirectory().startDirectory, sandbox.dir.str());
  ASSERT_TRUE(fs::is_directory(workDir()));
  sandbox.dir.write("Z$/ARCTMP.$$$", "list");
  sandbox.dir.write("Z$/sub/deeper/member.txt", "x");
  fs::current_path(workDir() / "sub");

  RemoveWorkDirectory(desktop);
  EXPECT_FALSE(fs::exists(workDir()));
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
  sandbox.dir.write("Z$/old.txt", "x");
  sandbox.dir.write("Z$/keep/inner.txt", "x");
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
  sandbox.dir.write("Z$/old.txt", "x");
  PrepareWorkDirectory(desktop, true, true);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_FALSE(fs::exists(workDir() / "old.txt"));
  RemoveWorkDirectory(desktop);
}

TEST_F(WorkDirectoryTest, RefusedReuseEndsTheProcessWithCodeOne) {
  sandbox.dir.write("Z$/old.txt", "x");
  test::ChildEnd end = test::RunInChild([&] {
    desktop.answers = {Answer::No};
    PrepareWorkDirectory(desktop, true, false);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_TRUE(fs::exists(workDir() / "old.txt"));

  // Made in the middle of a run, a refusal leaves QX running without one.
  desktop.answers = {Answer::No};
  EXPECT_FALSE(PrepareWorkDirectory(desktop, true, false, WorkDirRefusal::KeepRunning));
  EXPECT_TRUE(TheWorkDirectory().name.empty());
  EXPECT_TRUE(fs::exists(workDir() / "old.txt"));
}

// Links inside the work directory are removed, never followed; a work
// directory name that is itself a link is never emptied.
TEST_F(WorkDirectoryTest, LinksNeverLeadOutside) {
  test::TempDir outside;
  outside.write("precious.txt", "keep me");
  outside.write("dir/also.txt", "keep me");

  PrepareWorkDirectory(desktop, true, false);
  fs::create_symlink(outside.path() / "precious.txt", workDir() / "link.txt");
  fs::create_symlink(outside.path() / "dir", workDir() / "linkdir");
  fs::create_directories(workDir() / "sub");
  fs::create_symlink(outside.path() / "dir", workDir() / "sub/linkdir");
  RemoveWorkDirectory(desktop);
  EXPECT_FALSE(fs::exists(workDir()));
  EXPECT_EQ(test::ReadFile(outside.path() / "precious.txt"), "keep me");
  EXPECT_EQ(test::ReadFile(outside.path() / "dir/also.txt"), "keep me");

  fs::create_directory_symlink(outside.path(), workDir());
  test::ChildEnd end = test::RunInChild([&] {
    desktop.answers = {Answer::Yes};
    PrepareWorkDirectory(desktop, true, false);
  });
  EXPECT_EQ(end.exitCode, 1);
  EXPECT_EQ(test::ReadFile(outside.path() / "precious.txt"), "keep me");
}

TEST_F(WorkDirectoryTest, RemovedAtExitAndAfterTermination) {
  test::ChildEnd normal = test::RunInChild([&] {
    InstallExitHandlers();
    PrepareWorkDirectory(desktop, true, false);
  });
  EXPECT_EQ(normal.exitCode, 0);
  EXPECT_FALSE(fs::exists(workDir()));

  pid_t pid = test::StartWaitingChild([&] {
    InstallExitHandlers();
    PrepareWorkDirectory(desktop, true, false);
    sandbox.dir.write("Z$/member.txt", "x");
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
  for (const Case& c : {Case{"/home/u/Z$", "/home/u"}, Case{"/home/u/Z$/sub", "/home/u"},
                        Case{"/Z$/a", "/"}, Case{"/home/u/Z$x/a", "/home/u/Z$x/a"},
                        Case{"/home/u/aZ$/a", "/home/u/aZ$/a"}, Case{"/home", "/home"}})
    EXPECT_EQ(OutsideWorkDirectory(c.path), c.outside) << c.path;
  EXPECT_TRUE(IsWorkDirectoryName("Z$"));
  EXPECT_FALSE(IsWorkDirectoryName("z$"));
}

}  // namespace
}  // namespace qx
