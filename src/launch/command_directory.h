#pragma once
// The directory a command runs in. Commands name their own directory instead
// of changing QX's: while one waits, the windows keep working, and another
// window's command must not find itself somewhere else.
#include <optional>
#include <string>

#include "platform/desktop.h"

namespace qx {

// `dir` as an absolute path when it is a directory that can be entered;
// otherwise nothing after "Can't switch to directory ..." (Cancel, warning).
std::optional<std::string> CommandDirectory(Desktop& desktop, WindowId owner,
                                            const std::string& dir);

}  // namespace qx
