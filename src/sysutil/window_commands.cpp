/*
 * Opens the window manager's list for the commands that act on other programs' windows. Each
 * command skips this process's own windows by comparing each entry's pid with getpid, and ends
 * with a sync of the list.
 */
#include "sysutil/window_commands.h"

#include <unistd.h>

#include "frame/message_catalogue.h"

namespace qx {

std::unique_ptr<WindowList> OpenWindowList(Desktop& desktop, WindowId owner) {
  std::string why;
  auto list = WindowList::Open(why);
  if (!list) Tell(desktop, owner, msg::kNoWindowList, why);
  return list;
}

void MinimizeOrRestoreOthers(Desktop& desktop, WindowId owner, WindowAction action) {
  auto list = OpenWindowList(desktop, owner);
  if (!list) return;
  for (const SwitchEntry& entry : list->entries()) {
    // Hidden windows are left alone by both actions, and restoring touches only the windows that
    // the list reports as minimized.
    if (!entry.visible || entry.pid == getpid()) continue;
    if (action == WindowAction::Minimize)
      list->minimize(entry.window);
    else if (list->minimized(entry.window))
      list->restore(entry.window);
  }
  list->sync();
}

void SaveOtherApplications(Desktop& desktop, WindowId owner) {
  auto list = OpenWindowList(desktop, owner);
  if (!list) return;
  for (const SwitchEntry& entry : list->entries())
    if (entry.pid != getpid()) list->saveYourself(entry.window);
  list->sync();
}

}  // namespace qx
