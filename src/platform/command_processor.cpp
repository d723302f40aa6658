#include "platform/command_processor.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr int kPumpIntervalMs = 50;  // messages are pumped at least this often
constexpr int kGraceMs = 2000;       // time a quit gives the command to end on SIGTERM

// A started child: waits for its end without reaping it, then reaps it.
class ChildWatch {
 public:
  // A pidfd wakes the wait as soon as the child ends; without one (old kernel)
  // the wait simply sleeps its timeout.
  explicit ChildWatch(pid_t pid)
      : pid_(pid), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
  ~ChildWatch() {
    if (pidfd_ >= 0) close(pidfd_);
  }
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;

  // Waits up to `ms` and tells whether the child has ended. It stays unreaped,
  // so its pid (and process group id) cannot be reused meanwhile.
  bool ended(int ms) const {
    pollfd p{pidfd_, POLLIN, 0};
    if (pidfd_ >= 0)
      poll(&p, 1, ms);
    else
      poll(nullptr, 0, ms);
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
      return errno != EINTR;  // the child is gone: nothing left to wait for
    return info.si_pid == pid_;
  }

  // Exit code, -1 after a signal.
  int reap() const {
    int status = 0;
    pid_t r;
    do r = waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    return r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_;
  int pidfd_;
};

// Waits for the child while pumping; true when a quit request ended the wait.
bool WaitPumping(const ChildWatch& child, Desktop& desktop) {
  while (!child.ended(kPumpIntervalMs))
    if (desktop.pumpMessages()) return true;
  return false;
}

// Ends the whole process group: politely first, then for certain.
void EndGroup(const ChildWatch& child, pid_t group) {
  kill(-group, SIGTERM);
  child.ended(kGraceMs);
  kill(-group, SIGKILL);
}

}  // namespace

std::string CommandProcessor() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec && *comspec ? comspec : "/bin/sh";
}

CommandRun RunCommandProcessor(const std::string& command, const std::string& outputFile,
                               Desktop& desktop) {
  const SpawnResult spawned =
      SpawnInNewSession({{CommandProcessor(), "-c", command}, outputFile, {"LC_ALL=C.UTF-8"}});
  CommandRun run;
  if (spawned.pid < 0) {
    run.error = spawned.error;
    return run;
  }
  run.started = true;
  const ChildWatch child(spawned.pid);
  run.quitRequested = WaitPumping(child, desktop);
  if (run.quitRequested) EndGroup(child, spawned.pid);
  run.exitCode = child.reap();
  return run;
}

}  // namespace qx
