#include "app/qt_window_features.h"

#include "grep/grep_window.h"

namespace qx {

// Masks without a directory are searched in the current directory, which the
// active master window keeps.
void QtWindowFeatures::grep(WindowId) { OpenGrepWindow(desktop_, launch_, std::string()); }

void QtWindowFeatures::groupManager(WindowId owner) {
  if (!groups_) return LaterFeatures::groupManager(owner);
  groups_->openGroupManager();
}

}  // namespace qx
