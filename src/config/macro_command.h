#pragma once
// Function-key macros: the user's command text of a macro slot, whose "%s"
// placeholders take the texts of the window where the key was pressed.
#include <string_view>

#include "frame/window_features.h"
#include "frame/settings.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// The command line of macro text `text`: the text stays shell text, and each
// "%s" takes the next argument, in turn, as one quoted word (an empty argument
// adds nothing). "%%" is one "%"; a "%s" after the eighth and any other "%"
// stand as written. A result of blanks only is the empty command.
ShellCommand FormatMacro(std::string_view text, const MacroArguments& arguments);

// Starts macro `slot` (0 to 23) of `macros` with `arguments` as a session of
// its own in a window, owned by `owner`; an
// empty command starts the user's shell. Returns what ExecuteCommand returns,
// or -1 when the slot is empty or out of range and nothing was started.
int RunMacro(Desktop& desktop, const std::array<Slot, kMacroSlots>& macros, int slot,
             WindowId owner, const MacroArguments& arguments);

}  // namespace qx
