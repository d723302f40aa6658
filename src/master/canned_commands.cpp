/*
 * Keeps the process-wide command flags in a function-local static, finds the "COMMANDS" group
 * under the group list's lock, and turns a chosen title into that entry's command and window
 * flags.
 */
#include "master/canned_commands.h"

namespace qx {

LaunchFlags& TheCommandFlags() {
  static LaunchFlags flags;
  return flags;
}

const ProgramGroup* CannedCommandsGroup() {
  GroupList& list = TheGroups();
  const std::lock_guard lock(list.lock);
  const ProgramGroup* group = list.findNoCase("COMMANDS");
  return group && !group->programs.empty() ? group : nullptr;
}

CannedChoice PickCannedCommand(const ProgramGroup& group, const std::string& title,
                               std::string& command, LaunchFlags& flags) {
  const GroupProgram* entry = group.findNoCase(title);
  if (!entry) {
    command.clear();
    return CannedChoice::Back;
  }
  command = entry->command;
  // Only these three flags are written; keep stays as the caller had it.
  flags.fullScreen = entry->fullScreen;
  flags.maximized = entry->maximized;
  flags.minimized = entry->minimized;
  return CannedChoice::RunIt;
}

}  // namespace qx
