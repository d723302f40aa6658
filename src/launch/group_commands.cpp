/*
 * Carries out the group windows' and the Group Manager's commands. Each command first applies the
 * access rule and checks the selection, with a message when refused. It then hands the editing or
 * opening to the window door and writes the groups file after a change. Starting an entry turns
 * its command, possibly edited by the user, into a ShellCommand. When locked, that command is
 * rebuilt from the stored one, and it goes with flags taken from the entry to ExecuteCommand.
 * Copy, move and the editing dialogs' changes to an existing group or entry are made while
 * TheGroups().lock is held.
 */
#include "launch/group_commands.h"

#include <cerrno>
#include <filesystem>

#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "launch/execute.h"
#include "launch/secure_mode.h"

namespace qx {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Writes the groups file after a change; a failed write is said, with the
// file and the system's reason, as the change is lost at the next start.
void SaveGroupsOrSay(GroupContext& context, WindowId owner) {
  // SaveGroups gives 0 on success; anything else is a failed write.
  if (SaveGroups() == 0) return;
  // errno is read at once, before the message call can change it.
  const SystemError reason{errno};
  Tell(context.desktop, owner, msg::kGroupsNotSaved, GroupFileLocation(), reason);
}

// The blank-separated words of `text`.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  // Text that is empty or all blanks gives no words.
  std::size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string::npos) {
    const std::size_t end = text.find_first_of(kBlanks, at);
    words.push_back(text.substr(at, end - at));
    // Once no blank follows the word, `end` is npos and the loop stops. Example: "  ls -l" gives
    // "ls" (2 to 4), then "-l" (5 to the end).
    at = end == std::string::npos ? end : text.find_first_not_of(kBlanks, end);
  }
  return words;
}

// Strips kBlanks from both ends; text of blanks only becomes empty, which the accept functions
// treat as missing.
std::string Trimmed(std::string text) {
  TrimRight(kBlanks, text);
  return TrimLeft(kBlanks, text);
}

// The first of the group window's fallback messages that applies; shown
// when a command is refused or lacks what it needs.
void ShowProgramFallback(GroupContext& context, const ProgramGroup& group,
                         const GroupProgram* selected) {
  // While locked only the no-access message shows. Otherwise the first of these that applies is
  // shown: an empty group, nothing selected, fewer than two groups. When none applies, nothing is
  // said.
  if (RefusedWhileLocked(context, group.window)) return;
  if (group.programs.empty())
    Tell(context.desktop, group.window, msg::kNoProgramsInGroup);
  else if (!selected)
    Tell(context.desktop, group.window, msg::kHighlightProgram);
  else if (TheGroups().groups.size() < 2)
    Tell(context.desktop, group.window, msg::kNoOtherGroups);
}

// The selected entry for a command under the access rule; none after the
// fallback message.
GroupProgram* ProgramFor(GroupContext& context, const ProgramGroup& group,
                         const Selection& selection) {
  GroupProgram* selected = SelectedProgram(group, selection);
  // Locked refuses even with a selection; unlocked it still needs one.
  if (!IsLocked(context.settings, context.secure) && selected) return selected;
  ShowProgramFallback(context, group, selected);
  return nullptr;
}

// The selected group for a command under the access rule; none after a message.
ProgramGroup* GroupFor(GroupContext& context, WindowId manager, const Selection& selection) {
  if (RefusedWhileLocked(context, manager)) return nullptr;
  if (ProgramGroup* group = SelectedGroup(selection)) return group;
  // The message tells apart "there are no groups" from "none is selected".
  Tell(context.desktop, manager,
       TheGroups().groups.empty() ? msg::kNoGroups : msg::kHighlightGroup);
  return nullptr;
}

int LaunchWord(const GroupProgram& program) {
  // Example: keep off, fullScreen off, maximized on gives kSession | kWindowed | kMaximized. Both
  // size bits are set when both fields are.
  return (program.keep ? ExecFlags::kKeep : ExecFlags::kSession) |
         (program.fullScreen ? 0 : ExecFlags::kWindowed) |
         (program.maximized ? ExecFlags::kMaximized : 0) |
         (program.minimized ? ExecFlags::kMinimized : 0);
}

std::string StartDirectory(const GroupProgram& program) {
  std::error_code error;
  // An empty path, a missing one or a file gives empty, so ExecuteCommand leaves the program in
  // QX's directory. The error_code overload keeps a filesystem failure from throwing.
  if (program.path.empty() || !std::filesystem::is_directory(program.path, error)) return {};
  return program.path;
}

// Asks before a delete when ConfirmDelete is on.
bool Confirmed(GroupContext& context, WindowId owner, const Message<msg::Text>& question,
               const std::string& title) {
  // With ConfirmDelete off the delete goes ahead without a question.
  if (!context.settings.confirmDelete) return true;
  return Tell(context.desktop, owner, question, title) == Answer::Yes;
}

}  // namespace

GroupProgram* SelectedProgram(const ProgramGroup& group, const Selection& selection) {
  // No selection gives none; otherwise the entry titled as the selected text, or none.
  return selection ? group.find(SelectionText(*selection)) : nullptr;
}

ProgramGroup* SelectedGroup(const Selection& selection) {
  return selection ? TheGroups().find(SelectionText(*selection)) : nullptr;
}

bool RefusedWhileLocked(GroupContext& context, WindowId owner) {
  // Unlocked passes silently; only a refusal shows a message.
  if (!IsLocked(context.settings, context.secure)) return false;
  Tell(context.desktop, owner, msg::kNoAccess);
  return true;
}

std::optional<ShellCommand> LockedPromptCommand(const std::string& command,
                                                const std::string& typed) {
  // Unchanged text starts exactly as stored, shell text included.
  if (typed == command) return ShellCommand::FromUser(command);
  const std::vector<std::string> given = Words(command);
  const std::vector<std::string> words = Words(typed);
  // Example: command "edit notes.txt", typed "edit a b" gives "edit" with words "a" and "b". Typed
  // "rm x", or blank, gives none.
  if (given.empty() || words.empty() || words[0] != given[0]) return std::nullopt;
  ShellCommand line = ShellCommand::FromUser(given[0]);
  for (std::size_t i = 1; i < words.size(); ++i) line.addWord(words[i]);
  return line;
}

int StartGroupProgram(GroupContext& context, WindowId owner, const GroupProgram& program) {
  std::string typed = program.command;
  // Only entries with `prompt` ask; Cancel starts nothing.
  if (program.prompt && !context.launch.askProgramInput(owner, typed)) return kStartCancelled;
  // Locked, the groups' programs are all there is: what was typed may change
  // the arguments, as plain words, never the program nor what the shell does.
  std::optional<ShellCommand> line = ShellCommand::FromUser(typed);
  // Entries without `prompt` and unlocked users run the text as it stands.
  if (program.prompt && IsLocked(context.settings, context.secure))
    line = LockedPromptCommand(program.command, typed);
  // Only the locked re-check can leave no command here.
  if (!line) {
    Tell(context.desktop, owner, msg::kProgramFixed);
    return kStartCancelled;
  }
  return ExecuteCommand(context.desktop, LaunchWord(program), owner, *line,
                        StartDirectory(program));
}

int RunAutostart(GroupContext& context, WindowId owner) {
  // The autoStart groups are gathered before any window opens.
  std::vector<ProgramGroup*> groups;
  for (const auto& group : TheGroups().groups)
    if (group->autoStart) groups.push_back(group.get());
  for (ProgramGroup* group : groups) {
    context.windows.openGroupWindow(*group, owner);
    // The entries are copied before starting, so the starts go through this snapshot of the
    // group's entries.
    std::vector<GroupProgram> programs;
    for (const auto& program : group->programs)
      if (program->autoStart) programs.push_back(*program);
    for (const GroupProgram& program : programs) StartGroupProgram(context, owner, program);
  }
  // Counts groups gathered, whether or not their windows opened or entries started.
  return static_cast<int>(groups.size());
}

void AddProgramCommand(GroupContext& context, ProgramGroup& group) {
  if (RefusedWhileLocked(context, group.window)) return;
  // The file is written whenever the editor returns, Cancel included.
  context.windows.editProgram(group.window, group, nullptr);
  SaveGroupsOrSay(context, group.window);
}

void EditProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection) {
  GroupProgram* program = ProgramFor(context, group, selection);
  if (!program) return;
  context.windows.editProgram(group.window, group, program);
  SaveGroupsOrSay(context, group.window);
}

void DeleteProgramCommand(GroupContext& context, ProgramGroup& group,
                          const Selection& selection) {
  GroupProgram* program = ProgramFor(context, group, selection);
  // The question names the entry's title; No leaves it in place.
  if (!program || !Confirmed(context, group.window, msg::kDeleteProgram, program->title))
    return;
  UnlinkProgram(group, *program);
  SaveGroupsOrSay(context, group.window);
}

void CopyMoveProgramCommand(GroupContext& context, ProgramGroup& group,
                            const Selection& selection, bool move) {
  GroupProgram* program = SelectedProgram(group, selection);
  // Any failing condition goes to ShowProgramFallback, which picks the message for the first that
  // applies.
  if (IsLocked(context.settings, context.secure) || !program ||
      TheGroups().groups.size() < 2) {
    ShowProgramFallback(context, group, program);
    return;
  }
  ProgramGroup* target = context.windows.chooseTargetGroup(group.window);
  if (!target) return;
  // Copying or moving into the same group is refused with its own message.
  if (target == &group) {
    Tell(context.desktop, group.window, msg::kSameGroup);
    return;
  }
  {
    // The lock spans the title check and the change, so no other change can come between them.
    // Being recursive, it may be locked again on this thread by calls made under it.
    const Lock hold(TheGroups().lock);
    // A title clash is found regardless of case, in the target group.
    if (target->findNoCase(program->title)) {
      Tell(context.desktop, group.window, msg::kProgramTitleTaken, program->title, target->title);
      return;
    }
    if (move)
      MoveProgram(group, *program, *target);
    else
      CopyProgram(*program, *target);
  }
  // Only the target's window is listed again here.
  context.windows.refillGroupWindow(*target);
}

bool RunProgramCommand(GroupContext& context, ProgramGroup& group, const Selection& selection) {
  const GroupProgram* program = SelectedProgram(group, selection);
  // No selection: only the refused tone, and no minimising.
  if (!program) {
    Sound(context.desktop, Tone::Refused);
    return false;
  }
  // Minimises only after a start that returned 0 and only in a minimizeOnUse group. Cancel (-2),
  // -1 or an errno-style code keep the window.
  return StartGroupProgram(context, group.window, *program) == 0 && group.minimizeOnUse;
}

void MasterCommand(GroupContext& context, WindowId owner) {
  // Without a password only an existing master window is brought up; with none, nothing happens.
  if (context.settings.passwordHash.empty()) {
    if (context.master.exists()) context.master.bringToFront();
    return;
  }
  // With a password set, a locked user is refused before a new QX is started.
  if (RefusedWhileLocked(context, owner)) return;
  StartMasterQx(context, owner);
}

void AddGroupCommand(GroupContext& context, WindowId manager) {
  if (RefusedWhileLocked(context, manager)) return;
  context.windows.editGroup(manager, nullptr);
  SaveGroupsOrSay(context, manager);
}

void EditGroupCommand(GroupContext& context, WindowId manager, const Selection& selection) {
  ProgramGroup* group = GroupFor(context, manager, selection);
  if (!group) return;
  context.windows.editGroup(manager, group);
  // The group's open window is refilled, as the edit may change how it shows.
  context.windows.refillGroupWindow(*group);
  SaveGroupsOrSay(context, manager);
}

void DeleteGroupCommand(GroupContext& context, WindowId manager, const Selection& selection) {
  ProgramGroup* group = GroupFor(context, manager, selection);
  if (!group) return;
  // A group with entries is refused; they must be removed first.
  if (!group->programs.empty()) {
    Tell(context.desktop, manager, msg::kGroupNotEmpty);
    return;
  }
  if (!Confirmed(context, manager, msg::kDeleteGroup, group->title)) return;
  // The title is read for the position key before UnlinkGroup takes the group out of the list.
  context.windows.closeGroupWindow(*group);
  context.profile.remove(GroupPositionKey(group->title));
  UnlinkGroup(*group);
  SaveGroupsOrSay(context, manager);
}

void OpenGroupCommand(GroupContext& context, WindowId manager, const Selection& selection) {
  // No access check here: opening a group is allowed while locked.
  if (ProgramGroup* group = SelectedGroup(selection))
    context.windows.openGroupWindow(*group, manager);
  else
    Sound(context.desktop, Tone::Refused);
}

void SaveGroupPositionsCommand(GroupContext& context, WindowId manager) {
  if (TheGroups().groups.empty()) {
    Tell(context.desktop, manager, msg::kNoGroups);
    return;
  }
  // Groups without an open window are skipped inside SaveGroupWindowPosition.
  for (const auto& group : TheGroups().groups) SaveGroupWindowPosition(context, *group);
}

bool RestoreGroupWindowPosition(GroupContext& context, const ProgramGroup& group) {
  std::optional<FramePosition> pos =
      ReadFramePosition(context.profile, GroupPositionKey(group.title));
  // No saved position, or no open window, gives false.
  if (!pos || !group.window) return false;
  pos->minimized = pos->maximized = false;  // only the place and size are taken
  context.desktop.setFramePosition(group.window, *pos);
  return true;
}

void SaveGroupWindowPosition(GroupContext& context, const ProgramGroup& group) {
  if (!group.window) return;
  // Nothing is written when framePosition gives none.
  if (std::optional<FramePosition> pos = context.desktop.framePosition(group.window))
    WriteFramePosition(context.profile, GroupPositionKey(group.title), *pos);
}

bool AcceptGroupEditor(GroupContext& context, WindowId dialog, ProgramGroup* editing,
                       std::string title, std::uint8_t flags) {
  // Example: "  Tools " becomes "Tools"; all blanks becomes empty and is refused.
  title = Trimmed(std::move(title));
  if (title.empty()) {
    Tell(context.desktop, dialog, msg::kIncomplete);
    return false;
  }
  // A title that SameTitle counts as the edited group's own is no clash, so a group can keep its
  // title.
  const bool keepsOwnTitle = editing && SameTitle(title, editing->title);
  // Taken is judged regardless of case; the message names the existing title.
  if (const ProgramGroup* taken = TheGroups().findNoCase(title); taken && !keepsOwnTitle) {
    Tell(context.desktop, dialog, msg::kGroupTitleTaken, taken->title);
    return false;
  }
  // A new group gets the title and flag byte, then is appended.
  if (!editing) {
    auto group = std::make_unique<ProgramGroup>();
    group->title = title;
    group->setFlags(flags);
    AppendGroup(std::move(group));
    return true;
  }
  const Lock hold(TheGroups().lock);
  // The saved position is keyed by the old title, so it is dropped on every edit, even one keeping
  // the title.
  context.profile.remove(GroupPositionKey(editing->title));
  editing->title = title;
  editing->setFlags(flags);
  return true;
}

bool AcceptAddProgram(GroupContext& context, WindowId dialog, ProgramGroup& group,
                      GroupProgram* editing, GroupProgram typed) {
  typed.title = Trimmed(std::move(typed.title));
  if (typed.title.empty()) {
    Tell(context.desktop, dialog, msg::kIncomplete);
    return false;
  }
  const bool keepsOwnTitle = editing && SameTitle(typed.title, editing->title);
  // As for groups, a case-insensitive clash counts unless it is the edited entry's own title.
  if (group.findNoCase(typed.title) && !keepsOwnTitle) {
    Tell(context.desktop, dialog, msg::kEntryTitleTaken, typed.title);
    return false;
  }
  typed.command = Trimmed(std::move(typed.command));
  if (typed.command.empty()) {
    Tell(context.desktop, dialog, msg::kIncomplete);
    return false;
  }
  // The path is trimmed but may stay empty; StartDirectory then gives QX's own directory.
  typed.path = Trimmed(std::move(typed.path));
  if (!editing) {
    AppendProgram(context.desktop, dialog, group, std::move(typed));
    return true;
  }
  const Lock hold(TheGroups().lock);
  *editing = std::move(typed);
  return true;
}

}  // namespace qx
