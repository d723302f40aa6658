#pragma once
// Running one command text through the command processor with its standard
// output in a file, while the windows stay alive.
#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>

#include "platform/child_watch.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

struct CommandRun {
  bool started = false;
  int error = 0;               // errno of a start that failed
  int exitCode = -1;           // -1 when the command was ended by a signal
  bool quitRequested = false;  // a quit request ended the wait and the command
  bool cancelled = false;      // the user cancelled the command
};

// $COMSPEC when set and not empty, else /bin/sh.
std::string CommandProcessor();

// Runs "<processor> -c <command>" in `directory` (an absolute path; QX's own
// current directory when empty) with standard output in `outputFile` (an
// absolute path, created or truncated, mode 0600), standard input and error
// output on /dev/null, no controlling terminal and LC_ALL=C.UTF-8. Pumps the
// desktop's messages while it waits, and after a second shows the command
// busy with a Cancel; a quit request met there or the Cancel ends the
// command's whole process group, and so does QX's own end. A directory that
// cannot be entered fails the start with its errno.
CommandRun RunCommandProcessor(const ShellCommand& command, const std::string& outputFile,
                               Desktop& desktop, const std::string& directory = {});

// The wait of a started command `pid`: as RunCommandProcessor waits, with
// `ended(child, ms)` telling, after waiting up to ms, whether its work is done.
// `held`, the exit routines held off since before the start, is let go once
// the routine that ends the command's group at exit is entered.
CommandRun WaitForCommand(pid_t pid, std::unique_lock<std::recursive_mutex> held,
                          Desktop& desktop, const std::string& busyText,
                          const std::function<bool(const ChildWatch& child, int ms)>& ended);

}  // namespace qx
