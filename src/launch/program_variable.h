#pragma once
// A command's program named by a variable of the environment, as the default
// macro "$SHELL" names it: commands start without a shell, which would have
// read the variable.
#include "platform/shell_command.h"

namespace qx {

// A command whose program is a variable, "$NAME" or "${NAME}", with the
// variable's words in its place, each one quoted word, as the shell would
// read it; unchanged when the variable is unset or blank, or the program is
// no such reference.
ShellCommand ExpandProgramVariable(const ShellCommand& command);

}  // namespace qx
