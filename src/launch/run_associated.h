#pragma once
// Running the first association whose mask fits a file.
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// The command of an association's program run on `path` in `folder`: the
// first "%*" becomes the path (or a blank and the path are appended), then the
// first "%!" becomes the folder. Both enter as quoted words.
ShellCommand AssociatedCommand(const std::string& program, const std::string& path,
                               const std::string& folder);

// Runs the first association whose mask fits the name of `path` with Execute;
// 0 when one ran (or was refused for its length), -1 when none fits.
int RunAssociated(Desktop& desktop, WindowId owner, const std::string& path,
                  const std::string& folder);

}  // namespace qx
