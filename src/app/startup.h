#pragma once
// Start-up and shutdown of QX: the single instance, the profile, the archivers,
// the work directory, then the master window (or, in secure group mode, the
// Group Manager) and its message loop.
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// What start-up needs of the window side.
class StartupWindows {
 public:
  virtual ~StartupWindows() = default;
  // The master window, handed the arguments; 0 when it cannot be made.
  virtual WindowId createMasterWindow(const std::vector<std::string>& arguments) = 0;
  // The Program Setup dialog, before any window of QX exists.
  virtual void openProgramSetup() = 0;
  // The Group Manager of secure group mode, minimised; 0 when it cannot be made.
  virtual WindowId createGroupManager() = 0;
  // Opens the groups marked to open at start and starts their marked entries,
  // `owner` owning the messages.
  virtual void runAutostart(WindowId owner) = 0;
  // From now on hand-offs arriving on `listeningSocket` go to `master`.
  virtual void acceptHandOffs(int listeningSocket, WindowId master) = 0;
  virtual void runMessageLoop() = 0;
  virtual void destroyWindow(WindowId window) = 0;
  // The Password Entry dialog for "qx --unlock"; nothing on Cancel.
  virtual std::optional<std::string> askPassword() = 0;
};

// Runs QX with its arguments (the program name left out); the exit code. The
// password of "qx --unlock" counts as a first argument.
int RunQx(Desktop& desktop, StartupWindows& windows, std::vector<std::string> arguments,
          const Unlock& unlock = {});

// "WINDOW" alone makes QX the shell: NoWarn, Launcher and RunningAsShell on, and
// the argument blanked. With a password set, the password as first argument
// turns NoWarn on.
void ApplyCommandLineRules(std::vector<std::string>& arguments, Settings& settings,
                           bool& runningAsShell);

// With a password set: the password as first argument drops it for this run and
// is taken out of the arguments (false); anything else means secure group mode
// (true). Without a password: false.
bool ApplyPasswordRule(std::vector<std::string>& arguments, Settings& settings);

}  // namespace qx
