#pragma once
// Programs that, started from a group, let their user reach any other
// program: shells, terminal emulators, pagers (which run "!command"),
// editors, file managers and command strings for a shell. Secure group mode
// means nothing while the groups hold one.
#include <string>
#include <vector>

#include "launch/program_groups.h"

namespace qx {

// True when `command` starts such a program (an empty one starts the user's
// shell).
bool IsDoorCommand(const std::string& command);

// "<group>: <entry> (<command>)" for each such entry of `groups`, in order.
std::vector<std::string> DoorPrograms(const Groups& groups);

}  // namespace qx
