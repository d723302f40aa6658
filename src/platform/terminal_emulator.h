#pragma once
// The terminal emulator that text programs run in, and its command line.
#include <string>
#include <vector>

namespace qx {

struct TerminalWindow {
  bool fullScreen = false;
  bool maximized = false;
  bool minimized = false;
};

// $TERMINAL when set, else x-terminal-emulator when it is on PATH, else xterm.
std::string TerminalProgram();

// The terminal's command line running `command` (program and arguments) in a
// window of the given kind. Window kinds are asked for only of terminals known
// to understand them (the xterm family); others open their usual window.
std::vector<std::string> TerminalCommand(const std::string& terminal, const TerminalWindow& window,
                                         const std::vector<std::string>& command);

}  // namespace qx
