/*
 * Fork helpers for tests whose behaviour ends the process, and checks on whether processes or
 * groups have ended. StartWaitingChild builds on StartChild and uses a pipe to learn when the
 * child's setup is done. WaitChild reaps a child and turns its wait status into a ChildEnd.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ended_process.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx::test {

pid_t StartChild(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    // Exiting here keeps the child from returning into the test code that forked it.
    std::exit(0);
  }
  return pid;
}

pid_t StartWaitingChild(const std::function<void()>& setup) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = StartChild([&] {
    setup();
    char c = 1;
    // One byte on the pipe tells the parent that setup finished. If the write fails, the child
    // ends with exit code 1.
    if (write(ready[1], &c, 1) != 1) std::exit(1);
    for (;;) pause();
  });
  // The parent closes its write end, so the read below sees end of file if the child ends without
  // writing.
  close(ready[1]);
  char c = 0;
  // The read waits until the child writes its byte or ends.
  bool started = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (started) return pid;
  // A child that ended before it was ready is reaped, so no zombie is left behind.
  WaitChild(pid);
  return -1;
}

ChildEnd WaitChild(pid_t pid) {
  int status = 0;
  ChildEnd end;
  // If waitpid fails, the default ChildEnd is returned: not exited, code -1, signal 0.
  if (waitpid(pid, &status, 0) != pid) return end;
  end.exited = WIFEXITED(status);
  end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

bool ProcessEnded(pid_t pid) {
  // When kill with signal 0 fails, the process is taken as gone.
  if (kill(pid, 0) != 0) return true;
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the ") " that closes the command name. rfind is used because the name
  // itself may contain ')'.
  const std::size_t close = stat.rfind(')');
  // An unreadable stat file leaves no ')', so the process counts as still running.
  return close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0;
}

bool GroupGone(pid_t pgid) {
  return WaitUntil([pgid] { return !ProcessGroupRunning(pgid); });
}

}  // namespace qx::test
