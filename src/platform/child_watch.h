#pragma once
// Watching a started child process: waiting for its end without freezing the
// windows, and ending its whole process group.
#include <sys/types.h>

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

// Waits for the child while pumping the desktop's messages at least every
// `intervalMs`; true when a quit request ended the wait.
bool WaitPumping(const ChildWatch& child, Desktop& desktop, int intervalMs);

// Ends the child's whole process group: politely first, then for certain.
void EndGroup(const ChildWatch& child);

// Reaps the child on a thread of its own once it ends, so that a program
// nobody waits for leaves no zombie behind.
void ReapWhenEnded(pid_t pid);

}  // namespace qx
