#pragma once
// How a master window ends: "End", F3 and Escape.
#include "frame/profile.h"
#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// Escape acts as "End" except in launcher mode and in the main window while
// QX stands in for the desktop shell.
bool EscapeEnds(const Settings& settings, bool mainWindow, bool runningAsShell);

// Escape in the main window ends QX, so it asks first unless "Don't Confirm
// Exit" is on; Escape in a clone only closes that window.
bool EscapeAsks(const Settings& settings, bool mainWindow);

enum class EndResult {
  Close,         // close the window: a clone closes, the main window ends QX
  Stay,          // the shutdown was refused or failed; QX goes on
  ShuttingDown,  // the system is going down: hide everything and do nothing more
};

// The main window standing in for the shell offers to shut the system down;
// any other window closes.
EndResult EndWindow(Desktop& desktop, WindowId owner, const Profile& profile, bool mainWindow,
                    bool runningAsShell);

}  // namespace qx
