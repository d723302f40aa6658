#pragma once
// Tells, before any window is made, whether a display can be reached, so that a
// start without one ends with one plain line instead of a toolkit abort.
#include <optional>
#include <string>

namespace qx {

// Nothing when a display is there (or a platform that needs none was chosen
// through QT_QPA_PLATFORM); otherwise what is wrong, in one line.
std::optional<std::string> DisplayProblem();

}  // namespace qx
