#include "app/qt_window_features.h"

#include "config/macro_command.h"
#include "frame/frame_state.h"
#include "grep/grep_window.h"

namespace qx {

// The macro starts in the current directory, which the active master window
// keeps, like the commands typed there.
void QtWindowFeatures::runMacro(WindowId owner, int slot, const MacroArguments& arguments) {
  RunMacro(desktop_, TheFrame().settings.Macro, slot, owner, arguments);
}

// Masks without a directory are searched in the current directory, which the
// active master window keeps.
void QtWindowFeatures::grep(WindowId) { OpenGrepWindow(desktop_, launch_, std::string()); }

void QtWindowFeatures::groupManager(WindowId owner) {
  if (!groups_) return LaterFeatures::groupManager(owner);
  groups_->openGroupManager();
}

}  // namespace qx
