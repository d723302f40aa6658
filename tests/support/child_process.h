#pragma once
// Runs a piece of a test in a forked child, for behaviour that ends the process.
#include <sys/types.h>

#include <functional>

namespace qx::test {

struct ChildEnd {
  bool exited = false;
  int exitCode = -1;
  int signal = 0;
};

// Forks; the child runs `body` and exits 0 when it returns.
pid_t StartChild(const std::function<void()>& body);

// Forks; the child runs `setup` and then waits for signals forever. Returns once
// `setup` is done, or -1 when the child ended before that.
pid_t StartWaitingChild(const std::function<void()>& setup);

// Waits for the child and tells how it ended.
ChildEnd WaitChild(pid_t pid);

// Whether the process `pid` (not necessarily our child) has ended: it is
// gone, or a zombie nobody has reaped yet.
bool ProcessEnded(pid_t pid);

// Whether the group `pgid` is gone within ten seconds.
bool GroupGone(pid_t pgid);

inline ChildEnd RunInChild(const std::function<void()>& body) {
  return WaitChild(StartChild(body));
}

}  // namespace qx::test
