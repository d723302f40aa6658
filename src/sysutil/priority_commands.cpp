#include "sysutil/priority_commands.h"

#include "frame/messages.h"
#include "platform/process_priority.h"

namespace qx {

void ChangePriority(Desktop& desktop, WindowId owner, pid_t pid,
                    const std::optional<PriorityChoice>& choice) {
  if (!choice) {
    desktop.tone(25, 100);
    return;
  }
  const int error = SetProcessPriority(pid, choice->priorityClass, choice->delta);
  if (error == 0) {
    desktop.tone(1000, 5);
    return;
  }
  ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
              "Couldn't affect process' priority\r\rError: #%d\r\r"
              "Invalid process id:\t303\rInvalid delta:\t304\rNot descendant:\t305\r"
              "Not session manager:\t306\rInvalid class:\t307\rInvalid scope:\t308",
              error);
}

}  // namespace qx
