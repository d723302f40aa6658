#pragma once
// The commands of the group windows and the Group Manager, starting an entry,
// the autostart, and what the editing dialogs accept. A command that acts on
// the selected item takes the list's selected text, or nothing.
#include <optional>
#include <string>

#include "launch/group_doors.h"
#include "platform/shell_command.h"

namespace qx {

using Selection = std::optional<std::string>;

// Results of starting an entry besides Execute's own.
inline constexpr int kStartCancelled = -2;

// The first entry of `group` titled exactly as the selection; none for none.
GroupProgram* SelectedProgram(const ProgramGroup& group, const Selection& selection);
ProgramGroup* SelectedGroup(const Selection& selection);

// The access rule: while locked, "You lack the access." and true.
bool RefusedWhileLocked(GroupContext& context, WindowId owner);

// What a locked user's edit `typed` of an entry's `command` may start: the
// command itself when unchanged; else its program (its first word) followed by
// each further typed word quoted as plain text. None when the program was
// changed or left out.
std::optional<ShellCommand> LockedPromptCommand(const std::string& command,
                                                const std::string& typed);

// Starts `program` in its directory (QX's own when that cannot be entered),
// after offering its command for editing when it has `prompt`. Execute's result,
// or kStartCancelled.
int StartGroupProgram(GroupContext& context, WindowId owner, const GroupProgram& program);

// Opens every autoStart group's window and starts its autoStart entries, in
// list order; the number of groups handled.
int RunAutostart(GroupContext& context, WindowId owner);

// Group window commands; `window` is the group's window.
void AddProgramCommand(GroupContext& context, ProgramGroup& group);
void EditProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection);
void DeleteProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection);
void CopyMoveProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection,
                            bool move);
// Enter on the list: true when the window is then to be minimised.
bool RunProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection);
// Master: the master window, or a new QX in secure group mode.
void MasterCommand(GroupContext& context, WindowId owner);

// Group Manager commands.
void AddGroupCommand(GroupContext& context, WindowId manager);
void EditGroupCommand(GroupContext& context, WindowId manager, const Selection& selection);
void DeleteGroupCommand(GroupContext& context, WindowId manager, const Selection& selection);
void OpenGroupCommand(GroupContext& context, WindowId manager, const Selection& selection);
void SaveGroupPositionsCommand(GroupContext& context, WindowId manager);

// The position of a group's window: restored when it opens (false when none
// was saved), saved unless the frame is minimised or maximised.
bool RestoreGroupWindowPosition(GroupContext& context, const ProgramGroup& group);
void SaveGroupWindowPosition(GroupContext& context, const ProgramGroup& group);

// What the Group Editor's Okay does with the typed title and flags: false, the
// dialog staying, after a message for a blank or taken title.
bool AcceptGroupEditor(GroupContext& context, WindowId dialog, ProgramGroup* editing,
                       std::string title, std::uint8_t flags);
// The same for Add Program with the fields as typed.
bool AcceptAddProgram(GroupContext& context, WindowId dialog, ProgramGroup& group,
                      GroupProgram* editing, GroupProgram typed);

}  // namespace qx
