#include "platform/child_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace qx {

namespace {
constexpr int kGraceMs = 2000;  // time an end gives the group to go on SIGTERM
}  // namespace

ChildWatch::ChildWatch(pid_t pid)
    : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}

bool ChildWatch::ended(int ms) const {
  pollfd p{pidfd_.get(), POLLIN, 0};
  if (pidfd_.valid())
    poll(&p, 1, ms);
  else
    poll(nullptr, 0, ms);
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno != EINTR;  // the child is gone: nothing left to wait for
  return info.si_pid == pid_;
}

int ChildWatch::reap() const {
  int status = 0;
  pid_t r;
  do r = waitpid(pid_, &status, 0);
  while (r < 0 && errno == EINTR);
  return r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitPumping(const ChildWatch& child, Desktop& desktop, int intervalMs) {
  while (!child.ended(intervalMs))
    if (desktop.pumpMessages()) return true;
  return false;
}

void EndGroup(const ChildWatch& child) {
  kill(-child.pid(), SIGTERM);
  child.ended(kGraceMs);
  kill(-child.pid(), SIGKILL);
}

void ReapWhenEnded(pid_t pid) {
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace qx
