#pragma once
// Execute: the one routine through which every program is started, directly
// as a child process or in a session of its own (a terminal window for text
// programs, the program's own windows for window-system programs).
#include <cstddef>
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

// Room for a command line, its terminating NUL included: longer commands are
// refused, never cut.
inline constexpr std::size_t kCommandBufferBytes = 10752;

// Formats the command line and starts it with the ExecFlags `flags`. The
// program is the text up to the first blank or tab (found as FindProgram
// finds it); the rest is handed over as shell text, so callers quote every
// file name they put in (ShellQuote). An empty command starts the user's
// shell. `owner` owns the messages and, for a related session, receives
// UM_SESSIONENDED. Returns 0 when started, an errno-style code after a failed
// start, or -1 when nothing was started.
[[gnu::format(printf, 4, 5)]] int Execute(Desktop& desktop, int flags, WindowId owner,
                                          const char* format, ...);

// Execute with the command line already made.
int ExecuteCommand(Desktop& desktop, int flags, WindowId owner, const std::string& command);

}  // namespace qx
