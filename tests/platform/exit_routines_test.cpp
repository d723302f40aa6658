#include "platform/exit_routines.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

TEST(ExitRoutines, RunNewestFirstAndEachOnce) {
  std::string order;
  AddExitRoutine("a", [&] { order += "a"; });
  AddExitRoutine("b", [&] { order += "b"; });
  AddExitRoutine("c", [&] { order += "c"; });
  RemoveExitRoutine("b");
  RunExitRoutine("a");
  RunExitRoutine("a");
  RunExitRoutines();
  RunExitRoutines();
  EXPECT_EQ(order, "ac");
}

// Each way a process can end runs the routines: a return from main (exit), and
// each of the three termination signals, after which the process still ends by
// that signal.
TEST(ExitRoutines, RunAtExitAndOnTerminationSignals) {
  test::TempDir dir;
  auto marker = dir.path() / "ran";
  auto body = [&] {
    InstallExitHandlers();
    AddExitRoutine("mark", [&] { std::ofstream(marker) << "x"; });
  };

  test::ChildEnd normal = test::RunInChild(body);
  EXPECT_TRUE(normal.exited);
  EXPECT_TRUE(std::filesystem::exists(marker));

  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    std::filesystem::remove(marker);
    pid_t pid = test::StartWaitingChild(body);
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    test::ChildEnd end = test::WaitChild(pid);
    EXPECT_EQ(end.signal, sig);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "signal " << sig;
  }
}

}  // namespace
}  // namespace qx
