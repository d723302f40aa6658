#pragma once
// The question asked before a listing runs a DOS archiver.
#include <string>

#include "platform/desktop.h"

namespace qx {

// Whether the list command may run. Its first word names the archiver program,
// found as the command run in `directory` finds it (FindProgram); when that is
// a DOS program the user is asked and only Yes lets it run. A program that
// cannot be found or whose type cannot be read runs anyway. The question
// belongs to `owner`.
bool ConfirmArchiverProgram(const std::string& listCommand, Desktop& desktop,
                            WindowId owner = kDesktopWindow, const std::string& directory = {});

}  // namespace qx
