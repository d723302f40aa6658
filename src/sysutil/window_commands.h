#pragma once
// The commands on other programs' windows: Minimize all, Restore all and
// Save Apps, over the window manager's window list.
#include <memory>

#include "platform/desktop.h"
#include "platform/window_list.h"

namespace qx {

// The window list, or nothing after a box that says why the desktop offers none.
std::unique_ptr<WindowList> OpenWindowList(Desktop& desktop, WindowId owner);

enum class WindowAction { Minimize, Restore };

// Minimizes every visible window of another process than QX, or restores
// those of them that are minimized.
void MinimizeOrRestoreOthers(Desktop& desktop, WindowId owner, WindowAction action);

// Sends the save-yourself request to every window that takes it; QX's own
// windows save their state themselves.
void SaveOtherApplications(Desktop& desktop, WindowId owner);

}  // namespace qx
