#pragma once
// Running one command text through the command processor with its standard
// output read through a pipe as it comes, on a thread of its own, while the
// windows stay alive.
#include <functional>
#include <string>
#include <string_view>

#include "platform/command_processor.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// Runs `command` as RunCommandProcessor does (own process group, busy notice
// with a Cancel after a second, a quit request or the Cancel ending the
// group), with its standard output handed to `take` piece by piece on the
// reading thread. `between` runs on the calling thread between the pumps,
// and once more after the last piece. The run ends when the command has ended
// and its output has been read to the end; a Cancel or quit stops the
// reading too, and `take` is not called after it returns.
CommandRun RunCommandProcessorPiped(const ShellCommand& command, Desktop& desktop,
                                    const std::string& directory,
                                    const std::function<void(std::string_view)>& take,
                                    const std::function<void()>& between);

}  // namespace qx
