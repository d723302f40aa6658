#pragma once
// The password "qx --unlock" is given without a command line or environment
// that other programs could read.
#include <optional>
#include <string>

namespace qx {

// From standard input: asked on the terminal without echo, or read as the
// first line of a pipe (how a QX started from secure group mode hands it on).
// Nothing when standard input is neither, or nothing was typed: the window
// part then asks in a dialog. A pipe read is replaced by /dev/null, so that
// no program started later inherits it.
std::optional<std::string> ReadUnlockPassword();

// Overwrites the arguments after the program name in place, so that
// /proc/PID/cmdline no longer shows them (a password among them).
void WipeArguments(int argc, char* argv[]);

}  // namespace qx
