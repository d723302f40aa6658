/*
 * Applies a Set Priority choice to a process and reports how it went: a cancelled choice and a
 * change that took each give a tone, and a refused change gives a box naming the refusal.
 */
#include "sysutil/priority_commands.h"

#include "frame/message_catalogue.h"
#include "platform/process_priority.h"

namespace qx {

namespace {

// What a refusal of SetProcessPriority means.
const char* PriorityErrorText(int error) {
  // Any code other than the five named ones, an unknown one included, is reported as an invalid
  // scope.
  switch (error) {
    case kPriorityInvalidProcess: return "Invalid process id";
    case kPriorityInvalidDelta: return "Invalid delta";
    case kPriorityNotDescendant: return "Not descendant";
    case kPriorityNotSessionManager: return "Not session manager";
    case kPriorityInvalidClass: return "Invalid class";
    default: return "Invalid scope";
  }
}

}  // namespace

void ChangePriority(Desktop& desktop, WindowId owner, pid_t pid,
                    const std::optional<PriorityChoice>& choice) {
  if (!choice) {
    Sound(desktop, Tone::Empty);
    return;
  }
  // Zero means the change took; any other value is a refusal code that the table above turns into
  // text.
  const int error = SetProcessPriority(pid, choice->priorityClass, choice->delta);
  if (error == 0) {
    Sound(desktop, Tone::Done);
    return;
  }
  Tell(desktop, owner, msg::kPriorityNotChanged, PriorityErrorText(error));
}

}  // namespace qx
