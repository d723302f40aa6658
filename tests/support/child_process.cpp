#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace qx::test {

pid_t StartChild(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    std::exit(0);
  }
  return pid;
}

ChildEnd WaitChild(pid_t pid) {
  int status = 0;
  ChildEnd end;
  if (waitpid(pid, &status, 0) != pid) return end;
  end.exited = WIFEXITED(status);
  end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

}  // namespace qx::test
