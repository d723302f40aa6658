#pragma once
// Telling ended processes from running ones: the files of a process by the
// process id in their names, and a process group by its members in /proc.
#include <sys/types.h>

#include <string_view>

namespace qx {

// True when `digits` is a process id (decimal digits only) of no running
// process; false for any other text and for a running process.
bool IsEndedProcessId(std::string_view digits);

// Whether a process of the group `group` still runs; zombies and dying
// processes do not count, since they do nothing more.
bool ProcessGroupRunning(pid_t group);

}  // namespace qx
