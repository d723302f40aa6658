#include "platform/terminal_emulator.h"

#include <cstdlib>
#include <filesystem>

#include "platform/path_search.h"

namespace qx {

namespace {

// Judged by the program a name leads to: x-terminal-emulator is a link to
// whichever terminal the system chose.
bool IsXtermFamily(const std::string& terminal) {
  std::filesystem::path path = terminal;
  if (terminal.find('/') == std::string::npos)
    if (auto found = FindProgramOnPath(terminal)) path = *found;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(path, ec);
  const std::string name = (ec ? path : real).filename().string();
  return name == "xterm" || name == "uxterm" || name == "lxterm";
}

}  // namespace

std::string TerminalProgram() {
  const char* chosen = std::getenv("TERMINAL");
  if (chosen && *chosen) return chosen;
  if (FindProgramOnPath("x-terminal-emulator")) return "x-terminal-emulator";
  return "xterm";
}

std::vector<std::string> TerminalCommand(const std::string& terminal, const TerminalWindow& window,
                                         const std::vector<std::string>& command) {
  std::vector<std::string> argv{terminal};
  if (IsXtermFamily(terminal)) {
    if (window.fullScreen) argv.push_back("-fullscreen");
    if (window.maximized) argv.push_back("-maximized");
    if (window.minimized) argv.push_back("-iconic");
  }
  // "-e" with the program and its arguments as separate words is what every
  // x-terminal-emulator must accept.
  argv.push_back("-e");
  argv.insert(argv.end(), command.begin(), command.end());
  return argv;
}

}  // namespace qx
