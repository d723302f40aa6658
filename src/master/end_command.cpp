/*
 * Decides Escape and End from launcher mode, whether the window is the main one, and whether QX
 * stands in for the shell. Only that main window can try a shutdown.
 */
#include "master/end_command.h"

#include "launch/secure_mode.h"

namespace qx {

bool EscapeEnds(const Settings& settings, bool mainWindow, bool runningAsShell) {
  return !settings.launcherMode && !(mainWindow && runningAsShell);
}

bool EscapeAsks(const Settings& settings, bool mainWindow) {
  return mainWindow && !settings.dontConfirmExit;
}

EndResult EndWindow(Desktop& desktop, WindowId owner, const Profile& profile, bool mainWindow,
                    bool runningAsShell) {
  if (!mainWindow || !runningAsShell) return EndResult::Close;
  return ShutDownSystem(desktop, owner, profile) ? EndResult::ShuttingDown : EndResult::Stay;
}

}  // namespace qx
