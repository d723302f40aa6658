#pragma once
// Changing a process's priority from the Select Priority dialog.
#include <sys/types.h>

#include <optional>

#include "platform/desktop.h"

namespace qx {

struct PriorityChoice {
  int priorityClass = 2;  // 1 to 4
  int delta = 0;          // -31 to 31
};

// Sets the priority of process `pid` to `choice`: a short high beep when it
// took, the error with its table when refused; no choice (Set Priority
// cancelled) is a low beep.
void ChangePriority(Desktop& desktop, WindowId owner, pid_t pid,
                    const std::optional<PriorityChoice>& choice);

}  // namespace qx
