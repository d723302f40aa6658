#pragma once
// Execute: the one routine through which every program is started, directly
// as a child process or in a session of its own (a terminal window for text
// programs, the program's own windows for window-system programs).
#include <cstddef>
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// Room for a command line, its terminating NUL included: longer commands are
// refused, never cut.
inline constexpr std::size_t kCommandBufferBytes = 10752;

// The internal message a related session's end posts to its owner window.
inline constexpr int UM_SESSIONENDED = 2;

// Starts `command` with the ExecFlags `flags` in `directory` (an empty one
// leaves the program in QX's current directory). The program is the text up
// to the first blank or tab, found as FindProgram finds it from `directory`;
// the rest is handed over as shell text. An empty command starts the user's
// shell. A directory that cannot be entered is reported before anything
// starts. `owner` owns the messages and, for a related session, receives
// UM_SESSIONENDED. Returns 0 when started, an errno-style code after a failed
// start, or -1 when nothing was started.
int ExecuteCommand(Desktop& desktop, int flags, WindowId owner, const ShellCommand& command,
                   const std::string& directory = {});

}  // namespace qx
