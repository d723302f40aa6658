#pragma once
// The window part of qx lives in a module of its own, loaded only when qx opens
// windows: batch runs (qx --list, qx --detect) then never map the toolkit's
// libraries, which alone would take several times the memory of a listing.

#include <string>
#include <vector>

#include "app/command_line.h"

namespace qx {

// The module's entry "QxGuiMain": the program name as it was started and QX's
// own arguments; the exit code.
using GuiMain = int(char* program, const std::vector<std::string>& arguments,
                    const Unlock& unlock);

// Loads the window module from the program's own ../lib/qx and runs QX in it;
// prints the reason and returns 1 when it cannot load.
int RunGuiModule(char* program, const std::vector<std::string>& arguments,
                 const Unlock& unlock);

}  // namespace qx
