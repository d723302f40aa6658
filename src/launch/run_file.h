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

// What the master window runs: the text of its Filename field (a file name,
// possibly followed by arguments) at a level, from its current directory.
struct RunFileRequest {
  std::string text;
  ExecLevel level = ExecLevel::Now;
  std::string directory;  // names are taken relative to it; the program runs in it
};

// Runs the request's text: the first fitting association, else the program
// or command file itself, with the arguments and launch options the level
// asks for (ConfirmView and the launch defaults from `settings`).
RunFileResult RunFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings,
                      WindowId owner, const RunFileRequest& request);

}  // namespace qx
