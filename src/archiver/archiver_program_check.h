#pragma once
// The question asked before a listing runs a DOS archiver.
#include <string>

#include "platform/desktop.h"

namespace qx {

// The part of an archiver command that begins with its archiver program: the
// whole command, or for a command wrapped in a shell ("sh -c 'script' prog
// ...") the text from the word after the script, the script's $0, which names
// the archiver it runs.
std::string ArchiverProgramText(const std::string& command);

// Whether the archiver program of `command` is there to run, found from `directory`.
bool ArchiverProgramFound(const std::string& command, const std::string& directory);

// Whether the list command may run. ArchiverProgramText names its program,
// found as the command run in `directory` finds it (FindProgram); when that is
// a DOS program the user is asked and only Yes lets it run. A program that
// cannot be found or whose type cannot be read runs anyway. The question
// belongs to `owner`.
bool ConfirmArchiverProgram(const std::string& listCommand, Desktop& desktop,
                            WindowId owner = kDesktopWindow, const std::string& directory = {});

}  // namespace qx
