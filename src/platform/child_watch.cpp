/*
 * Waits on a child through a pidfd and waitid without reaping it, reaps it on request, and runs a
 * wait loop that pumps desktop messages and offers a busy notice. EndGroup and EndGroupAtExit
 * signal the child's process group while it is still unreaped; ReapWhenEnded hands the reaping to
 * a detached thread.
 */
#include "platform/child_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/exit_routines.h"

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
  // WNOWAIT leaves the child waitable, so a later reap still finds it; the poll only shortens the
  // wait and waitid decides.
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno != EINTR;  // the child is gone: nothing left to wait for
  // With WNOHANG and no ended child, waitid returns 0 and si_pid keeps the zero it was initialised
  // to, so this is false.
  return info.si_pid == pid_;
}

int ChildWatch::reap() const {
  int status = 0;
  pid_t r;
  do r = waitpid(pid_, &status, 0);
  while (r < 0 && errno == EINTR);
  // An exit(3) gives 3; a death by signal or a failing waitpid gives -1.
  return r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

WaitEnd WaitPumping(const ChildWatch& child, Desktop& desktop, int intervalMs,
                    const std::string& busyText) {
  return WaitPumpingFor([&child](int ms) { return child.ended(ms); }, desktop, intervalMs,
                        busyText);
}

WaitEnd WaitPumpingFor(const std::function<bool(int ms)>& ended, Desktop& desktop, int intervalMs,
                       const std::string& busyText) {
  const auto busyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyAfterMs);
  // An empty busyText counts as already offered, so no notice is ever asked for.
  bool busyOffered = busyText.empty();
  std::unique_ptr<BusyNotice> busy;
  while (!ended(intervalMs)) {
    if (desktop.pumpMessages()) return WaitEnd::QuitRequested;
    if (!busyOffered && std::chrono::steady_clock::now() >= busyAt) {
      busy = desktop.showBusy(busyText);
      busyOffered = true;
    }
    // When showBusy gives nothing, busy stays null and the wait can only end or be quit.
    if (busy && busy->cancelled()) return WaitEnd::Cancelled;
  }
  return WaitEnd::Ended;
}

void EndGroup(const ChildWatch& child) {
  kill(-child.pid(), SIGTERM);
  // The unreaped child gives the group up to kGraceMs to go on SIGTERM; SIGKILL follows in any
  // case.
  child.ended(kGraceMs);
  kill(-child.pid(), SIGKILL);
}

EndGroupAtExit::EndGroupAtExit(pid_t pid) : routineName_("EndGroup " + std::to_string(pid)) {
  // The pid in the name keeps the routines of guards for different children apart.
  AddExitRoutine(routineName_, [pid] { EndGroup(ChildWatch(pid)); });
}

EndGroupAtExit::~EndGroupAtExit() { RemoveExitRoutine(routineName_); }

void ReapWhenEnded(pid_t pid, std::function<void()> beforeReap) {
  std::thread([pid, beforeReap = std::move(beforeReap)] {
    siginfo_t info{};
    // The first wait sees the end without reaping, so beforeReap runs while the pid is still held;
    // EINTR restarts either wait.
    if (beforeReap) {
      while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 &&
             errno == EINTR) {
      }
      beforeReap();
    }
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace qx
