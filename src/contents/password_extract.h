#pragma once
// Extraction that notices a password the archiver wanted (see
// archiver/password_wanted.h) and offers a terminal for it.
#include <string>

#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// Runs the extract command `line` in `directory`, waiting with the windows
// alive, its messages in `outputFile`. When they say a password was wanted,
// asks whether to run it again in a terminal and, on Yes, runs it there and
// waits for the terminal to close. `what` names the members in the question.
void ExtractWithPassword(Desktop& desktop, WindowId owner, const ShellCommand& line,
                         const std::string& directory, const std::string& outputFile,
                         const std::string& what);

}  // namespace qx
