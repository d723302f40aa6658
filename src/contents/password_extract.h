#pragma once
// Extraction that notices a password the archiver wanted. Archivers run with
// no terminal, so an encrypted member fails; the user is then offered the same
// command in a terminal, where the archiver asks for the password itself.
// The password never passes through QX, its command lines or its files.
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// Whether an archiver's messages say it wanted a password.
bool WantedPassword(std::string_view output);

// Runs the extract command `line` in `directory`, waiting with the windows
// alive, its messages in `outputFile`. When they say a password was wanted,
// asks whether to run it again in a terminal and, on Yes, runs it there and
// waits for the terminal to close. `what` names the members in the question.
void ExtractWithPassword(Desktop& desktop, WindowId owner, const ShellCommand& line,
                         const std::string& directory, const std::string& outputFile,
                         const std::string& what);

}  // namespace qx
