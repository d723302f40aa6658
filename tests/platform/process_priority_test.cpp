/*
 * Tests how a priority class and a delta map to a nice value, and how that value is applied to a
 * process. NiceOf reads one process or thread's nice through getpriority. The tests check that
 * classes rank apart from one another, that every thread listed under /proc/<pid>/task gets the
 * new value, and which error numbers come back for a bad class, delta or process. Run as root,
 * they also check refusals for a process of another user and for raising priority.
 */
#include "platform/process_priority.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/ordinary_user.h"

namespace qx {
namespace {

int NiceOf(pid_t pid) {
  // getpriority may return -1 as a real nice value, so errno is cleared first to let a caller tell
  // that apart from a failure.
  errno = 0;
  return getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
}

TEST(NiceValueFor, ClassesRankIdleNormalFixedHighTimeCriticalAndDeltaRaisesWithinOne) {
  // Lower nice runs sooner: 1 < 2 < 4 < 3, each class's range apart.
  EXPECT_GT(NiceValueFor(1, -31), NiceValueFor(1, 31));
  EXPECT_GT(NiceValueFor(1, 31), NiceValueFor(2, -31));
  EXPECT_GT(NiceValueFor(2, 31), NiceValueFor(4, -31));
  EXPECT_GT(NiceValueFor(4, 31), NiceValueFor(3, -31));
  EXPECT_EQ(NiceValueFor(2, 0), 0);
  EXPECT_LE(NiceValueFor(1, -31), 19);
  EXPECT_GE(NiceValueFor(3, 31), -20);
}

TEST(SetProcessPriority, ChangesEveryThreadOfAChildProcess) {
  // The child runs a second thread: setpriority alone would change only one.
  const pid_t child = test::StartWaitingChild([] {
    std::thread([] { for (;;) pause(); }).detach();
  });
  ASSERT_GT(child, 0);
  // Zero is success; the refusals below return the named error numbers instead.
  EXPECT_EQ(SetProcessPriority(child, 1, 31), 0);
  int threads = 0;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/task")) {
    // Each entry under task is named by a thread id, and getpriority on that id reads that
    // thread's own nice value on Linux.
    EXPECT_EQ(NiceOf(std::stoi(task.path().filename())), NiceValueFor(1, 31));
    ++threads;
  }
  // The main thread plus the detached one.
  EXPECT_EQ(threads, 2);
  kill(child, SIGKILL);
  test::WaitChild(child);
}

TEST(SetProcessPriority, RefusalsGiveTheDocumentedErrorNumbers) {
  // The child has ended and been reaped, so its pid is expected to name no process.
  const pid_t ended = test::StartChild([] {});
  test::WaitChild(ended);
  struct Case {
    pid_t pid;
    int priorityClass, delta, error;
  } cases[] = {
      {getpid(), 0, 0, kPriorityInvalidClass}, {getpid(), 5, 0, kPriorityInvalidClass},
      {getpid(), 2, 32, kPriorityInvalidDelta}, {getpid(), 2, -32, kPriorityInvalidDelta},
      {ended, 2, 0, kPriorityInvalidProcess},   {0, 2, 0, kPriorityInvalidProcess},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetProcessPriority(c.pid, c.priorityClass, c.delta), c.error)
        << c.pid << " " << c.priorityClass << " " << c.delta;
}

TEST(SetProcessPriority, AnotherUsersProcessAndRaisingWithoutPrivilegeAreRefused) {
  if (getuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const pid_t other = test::StartWaitingChild([] {});
  ASSERT_GT(other, 0);
  // As an ordinary user, in a child whose lowered priority stays lowered: the
  // root-owned child is not ours (305), and our own priority may only go down (306).
  const test::ChildEnd end = test::RunInChild([other] {
    // Starts nonzero so the exit code stays a failure if the body never runs.
    int failed = 10;
    static_cast<void>(test::RunAsOrdinaryUser([&] {
      if (SetProcessPriority(other, 2, 0) != kPriorityNotDescendant)
        failed = 11;
      else if (SetProcessPriority(getpid(), 3, 31) != kPriorityNotSessionManager)
        failed = 12;
      else
        failed = SetProcessPriority(getpid(), 1, 0) != 0 ? 13 : 0;
    }));
    std::_Exit(failed);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
  kill(other, SIGKILL);
  test::WaitChild(other);
}

}  // namespace
}  // namespace qx
