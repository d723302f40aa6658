/*
 * Turns archive member names into what lands on disk, and builds the archiver command lines and
 * questions of the contents window. MemberFileName, ExtractedName and StagingName reduce a name to
 * a file name or a relative path. ArchiverCommand and ArchiverRuns put the archive and member
 * names after the user's command as words. CommandFits measures a finished line against
 * kCommandBufferBytes before anything is run.
 */
#include "contents/command_lines.h"

#include <algorithm>
#include <filesystem>

#include "frame/message_catalogue.h"
#include "launch/execute.h"
#include "launch/program_check.h"
#include "platform/command_processor.h"

namespace qx {

std::string MemberFileName(std::string_view memberName) {
  // "a/b/c.txt" gives "c.txt"; "dir/" gives an empty name, since nothing follows the last slash.
  const std::size_t slash = memberName.rfind('/');
  const std::string_view file =
      slash == std::string_view::npos ? memberName : memberName.substr(slash + 1);
  // In a directory "." and ".." are that directory and its parent, no copy.
  return file == "." || file == ".." ? std::string() : std::string(file);
}

std::string ExtractedName(std::string_view memberName, bool withDirs) {
  if (!withDirs) return MemberFileName(memberName);
  // Archivers keep every member below the target: they drop a leading "/"
  // and the ".." parts of a name (or skip such a member altogether).
  std::string path;
  std::size_t start = 0;
  // Trace "/../a/./b/": the parts "", "..", "a", ".", "b" and "" leave "a/b". Setting start past
  // the last slash ends the loop.
  while (start < memberName.size()) {
    std::size_t end = std::min(memberName.find('/', start), memberName.size());
    const std::string_view part = memberName.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      if (!path.empty()) path += '/';
      path += part;
    }
    start = end + 1;
  }
  // The trailing slash marks a folder member; it is restored only when a path remains, so "../"
  // gives "" rather than "/".
  if (!path.empty() && memberName.back() == '/') path += '/';
  return path;
}

std::vector<std::string> MarkedNames(const ArcEntryList& entries,
                                     const std::vector<std::size_t>& marked) {
  std::vector<std::string> names;
  for (std::size_t index : marked) names.emplace_back(entries[index].name);
  return names;
}

ShellCommand ArchiverCommand(const std::string& command, const std::string& archive,
                             const std::vector<std::string>& members) {
  // The command is taken as the user's text and may hold several words; the archive always comes
  // first after it.
  ShellCommand line = ShellCommand::FromUser(command).addWord(archive);
  for (const std::string& member : members) line.addWord(member);
  return line;
}

std::vector<ShellCommand> ArchiverRuns(const std::string& command, const std::string& archive,
                                       const std::vector<std::string>& members) {
  std::vector<ShellCommand> runs{ArchiverCommand(command, archive, {})};
  std::size_t first = 0;  // the first member of the last run
  for (std::size_t i = 0; i < members.size(); ++i) {
    runs.back().addWord(members[i]);
    // A run grows while it is under the limit. The i == first test keeps a name that overflows a
    // run of its own in that run. E.g. with limit 100, a base of 40 and names of 30 bytes: after
    // m0 the line is 70, after m1 it is 100. The run is then rebuilt with m0 alone, and m1 starts
    // the next run.
    if (runs.back().size() < kCommandBufferBytes || i == first) continue;
    // Built again without the name that overflowed it, which starts the next run.
    runs.back() = ArchiverCommand(
        command, archive, std::vector<std::string>(members.begin() + first, members.begin() + i));
    // This run may already be over the limit; the next name then splits it off alone, as the
    // header describes.
    runs.push_back(ArchiverCommand(command, archive, {members[i]}));
    first = i;
  }
  return runs;
}

bool CommandFits(Desktop& desktop, WindowId owner, const ShellCommand& line) {
  // Strictly below the size, so the largest allowed line is kCommandBufferBytes - 1, which the
  // message reports.
  if (line.size() < kCommandBufferBytes) return true;
  Tell(desktop, owner, msg::kCommandLineTooLong, line.size(), kCommandBufferBytes - 1);
  return false;
}

Answer AskExtractOver(Desktop& desktop, WindowId owner, std::size_t count) {
  if (count == 1) return Tell(desktop, owner, msg::kOneFileExists);
  return Tell(desktop, owner, msg::kFilesExist, count);
}

Answer AskDeleteMembers(Desktop& desktop, WindowId owner, std::size_t markedCount) {
  return Tell(desktop, owner, markedCount == 1 ? msg::kDeleteMember : msg::kDeleteMembers);
}

ShellCommand ExecCommandLine(const std::string& windowDir, std::string_view extracted) {
  const std::string file = windowDir + "/" + std::string(extracted);
  // Only a file with a shell extension goes through the command processor, as one word after it;
  // anything else is the program itself.
  if (HasShellExtension(file)) return ShellCommand::Program(CommandProcessor()).addWord(file);
  return ShellCommand::Program(file);
}

std::optional<std::string> StagingName(std::string_view memberName) {
  const std::filesystem::path path{std::string(memberName)};
  // An empty file name also covers "dir/" and a last part of "." or "..".
  if (memberName.empty() || path.is_absolute() || MemberFileName(memberName).empty())
    return std::nullopt;
  // Any ".." part refuses the name, even "a/../b", which would stay inside.
  for (const auto& part : path)
    if (part == "..") return std::nullopt;
  // E.g. "./x" becomes "x" and "a//b" becomes "a/b".
  return path.lexically_normal().string();
}

}  // namespace qx
