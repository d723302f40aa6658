#pragma once
// Watching a started child process: waiting for its end without freezing the
// windows, and ending its whole process group.
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/file_descriptor.h"

namespace qx {

// A started child: waits for its end without reaping it, then reaps it.
class ChildWatch {
 public:
  // A pidfd wakes the wait as soon as the child ends; without one (old kernel)
  // the wait simply sleeps its timeout.
  explicit ChildWatch(pid_t pid);

  // Waits up to `ms` and tells whether the child has ended. It stays unreaped,
  // so its pid (and process group id) cannot be reused meanwhile.
  bool ended(int ms) const;

  // Exit code, -1 after a signal.
  int reap() const;

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
  UniqueFd pidfd_;
};

enum class WaitEnd { Ended, QuitRequested, Cancelled };

// How long a child runs before the desktop shows it busy with a Cancel.
inline constexpr int kBusyAfterMs = 1000;

// Waits for the child while pumping the desktop's messages at least every
// `intervalMs`. With a `busyText`, a child that runs longer than kBusyAfterMs
// is shown busy under that text with a Cancel button. The child is left to
// the caller however the wait ends.
WaitEnd WaitPumping(const ChildWatch& child, Desktop& desktop, int intervalMs,
                    const std::string& busyText = {});

// The same for work that `ended(ms)` reports on, waiting up to ms for it;
// it is called on the waiting thread between the pumps.
WaitEnd WaitPumpingFor(const std::function<bool(int ms)>& ended, Desktop& desktop, int intervalMs,
                       const std::string& busyText = {});

// Ends the child's whole process group: politely first, then for certain.
void EndGroup(const ChildWatch& child);

// While it lives, ending QX (exit, SIGTERM, SIGINT, SIGHUP) ends the process
// group of the child `pid` first, so that no command QX started outlives it.
class EndGroupAtExit {
 public:
  explicit EndGroupAtExit(pid_t pid);
  ~EndGroupAtExit();
  EndGroupAtExit(const EndGroupAtExit&) = delete;
  EndGroupAtExit& operator=(const EndGroupAtExit&) = delete;

 private:
  std::string routineName_;
};

// Reaps the child on a thread of its own once it ends, so that a program
// nobody waits for leaves no zombie behind. `beforeReap`, when given, runs on
// that thread once the child has ended, while its pid cannot be reused yet.
void ReapWhenEnded(pid_t pid, std::function<void()> beforeReap = {});

}  // namespace qx
