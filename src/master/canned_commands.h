#pragma once
// The commands run on files from mass file management and the master
// window's Command: canned ones from the program group "COMMANDS", and the
// flags every such command starts with.
#include <string>

#include "launch/launch_flags.h"
#include "launch/program_groups.h"

namespace qx {

// Full screen, maximised and minimised for the commands run on files, set by
// "QX: Command to run" or by a canned command picked; shared by every window.
LaunchFlags& TheCommandFlags();

// The group titled "COMMANDS" (case ignored) when it has programs.
const ProgramGroup* CannedCommandsGroup();

enum class CannedChoice { RunIt, Back, Cancel };

// "Run It" with the title chosen in the list: the entry of that title (case
// ignored) gives the command and its flags; none found acts as "Back".
CannedChoice PickCannedCommand(const ProgramGroup& group, const std::string& title,
                               std::string& command, LaunchFlags& flags);

}  // namespace qx
