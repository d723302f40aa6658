#pragma once
// How the master window runs the text of its Filename field.
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

class LaunchWindows;

enum class RunFileResult {
  Ran,          // an association or the program was started (or its start reported)
  Stopped,      // nothing to do: refused, cancelled
  ViewInstead,  // not a program: the caller views the file
};

// Runs `text` (a file name, possibly followed by arguments) at `level`: the
// first fitting association, else the program or command file itself, with
// the arguments and launch options the level asks for.
RunFileResult RunFile(Desktop& desktop, LaunchWindows& windows, WindowId owner,
                      const std::string& text, ExecLevel level);

}  // namespace qx
