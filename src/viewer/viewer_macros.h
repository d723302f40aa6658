#pragma once
// The door through which viewers run function-key macros. The macro subsystem
// installs its runner; until then a macro key says it is not available.
#include <functional>

#include "platform/desktop.h"

namespace qx {

// Runs macro `number` (0 to 23) for the window `owner` with every substitution
// value empty.
using ViewerMacroRunner = std::function<void(WindowId owner, int number)>;

void SetViewerMacroRunner(ViewerMacroRunner runner);

// Runs the macro through the installed runner, or tells the user there is none.
void RunViewerMacro(Desktop& desktop, WindowId owner, int number);

}  // namespace qx
