#pragma once
// The command lines and questions of the contents window's commands. Every
// member name and path that enters a command line is quoted for the shell.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archiver/arc_entry.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// The text after the last "/" of a member name (the whole name without one);
// empty when that is "." or "..", which name no file of the member's own.
std::string MemberFileName(std::string_view memberName);

// Where a member lands relative to the extraction target: its whole name
// (without a leading "/" and ".." parts) when directories are kept, else its
// file name.
std::string ExtractedName(std::string_view memberName, bool withDirs);

// The member names of `marked`, in that order.
std::vector<std::string> MarkedNames(const ArcEntryList& entries,
                                     const std::vector<std::size_t>& marked);

// An archiver command that is not there or empty.
inline bool CommandMissing(const std::optional<std::string>& command) {
  return !command || command->empty();
}

// The archiver's command, then the archive and each of `members` as quoted words.
ShellCommand ArchiverCommand(const std::string& command, const std::string& archive,
                             const std::vector<std::string>& members);

// The archiver's command for `members` in as few runs as keep each command
// line below the command buffer's size. A name too long for a run of its own
// gets one, which CommandFits then refuses. No members: one run, no names.
std::vector<ShellCommand> ArchiverRuns(const std::string& command, const std::string& archive,
                                       const std::vector<std::string>& members);

// Whether `line` can be started; otherwise says why (Cancel, warning) and
// nothing is run.
bool CommandFits(Desktop& desktop, WindowId owner, const ShellCommand& line);

// Whether to extract over `count` files already there (Yes, No).
Answer AskExtractOver(Desktop& desktop, WindowId owner, std::size_t count);
// Whether to delete the `markedCount` marked members (Yes, No).
Answer AskDeleteMembers(Desktop& desktop, WindowId owner, std::size_t markedCount);

// The command line that Exec starts for a member extracted into `windowDir`
// at `extracted` (relative to it): a ".sh" file through the command
// processor, anything else itself.
ShellCommand ExecCommandLine(const std::string& windowDir, std::string_view extracted);

// The member name as a path relative to the window directory, for staging an
// edited file under its whole name; none for a name that would leave the
// directory (absolute, or with a ".." part) or names no file.
std::optional<std::string> StagingName(std::string_view memberName);

}  // namespace qx
