/*
 * Turns Build Archive's queue and fields into a BuildPlan and starts it. PrepareBuild and
 * PrepareBuildWith both run CheckedArchiveName first; PrepareBuild then picks the archiver by the
 * name's extension or the chooser. PlanBuild then groups the queued files by the directory each is
 * stored from and picks the move or add command. It joins one archiver call per group into a
 * single shell line and offers that line for editing. Any step that refuses tells the user through
 * Tell and yields nothing. StartBuild records what a Cancel may remove and runs the line through
 * the command processor.
 */
#include "contents/build_archive.h"

#include <algorithm>
#include <map>
#include <utility>

#include "contents/command_lines.h"
#include "filemgr/directory_op.h"
#include "filemgr/mask_slots.h"
#include "frame/case_fold.h"
#include "frame/message_catalogue.h"
#include "platform/command_processor.h"

namespace qx {

namespace {

// The archiver for the name, or the one the user picks; none after the message.
const ArcType* ChooseArchiver(Desktop& desktop, ArchiverChooser& chooser, WindowId owner,
                              const ArcTypeList& list, const std::string& name) {
  // The chooser starts at the list's first entry; a pick that returns false or leaves no entry
  // ends in the message.
  if (const ArcType* type = ArchiverForName(list, name)) return type;
  const ArcType* choice = list.head();
  if (chooser.chooseArchiver(owner, list, choice) && choice) return choice;
  Tell(desktop, owner, msg::kNeedArchiveType);
  return nullptr;
}

// The move command when it is wanted and there; the add command otherwise,
// after the user agreed to create instead of move. None when refused.
const std::string* BuildCommand(Desktop& desktop, WindowId owner, const ArcType& type, bool move,
                                bool& moving) {
  // moving is set before any return, so plan.move is false whenever the add command is used or
  // nothing is returned.
  moving = move && !CommandMissing(type.moveCmd);
  if (moving) return &*type.moveCmd;
  if (move && Tell(desktop, owner, msg::kCreateInsteadOfMove) != Answer::Ok)
    return nullptr;
  // An empty command would start the archive's name as a program.
  if (CommandMissing(type.addCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return nullptr;
  }
  return &*type.addCmd;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/a/b" gives "/a", while "/a" and a name without any slash both give "/".
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The directory that holds every one of `files`.
std::string CommonParent(const std::vector<std::string>& files) {
  // Starts at the first file's parent and climbs until every file lies below it: /x/a/f and /x/b/g
  // give /x/a, then /x. The list must not be empty, since front() is read.
  std::string common = ParentOf(files.front());
  for (const std::string& file : files)
    while (common != "/" && !file.starts_with(common + "/")) common = ParentOf(common);
  return common;
}

// "./" keeps a name that starts with "-" from reading as an option, and one
// that starts with "@" from naming an archive to copy members from (bsdtar).
std::string NameBelow(const std::string& directory, const std::string& file) {
  // Drops the directory and its slash, or only the leading slash under "/": /x and /x/a/f give
  // "a/f".
  const std::string rest = file.substr(directory == "/" ? 1 : directory.size() + 1);
  return rest.starts_with('-') || rest.starts_with('@') ? "./" + rest : rest;
}

// Each file's directory to run in and the name it is stored under.
std::vector<std::pair<std::string, std::string>> StoredAs(const std::vector<std::string>& files,
                                                          bool includeDirectories) {
  std::vector<std::pair<std::string, std::string>> stored;
  if (files.empty()) return stored;
  // Without Include Directories, each file is stored by its bare name from its own parent; with
  // it, by its path below the common parent.
  const std::string common = includeDirectories ? CommonParent(files) : "";
  for (const std::string& file : files) {
    const std::string directory = includeDirectories ? common : ParentOf(file);
    stored.emplace_back(directory, NameBelow(directory, file));
  }
  return stored;
}

// Two queued files the archive would store under one name; none when each
// name is its own.
std::optional<std::pair<std::string, std::string>> SameStoredName(
    const std::vector<std::string>& files, bool includeDirectories) {
  const auto stored = StoredAs(files, includeDirectories);
  std::map<std::string, std::string> seen;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& name = stored[i].second;
    // The "./" that NameBelow adds is dropped so names are compared as stored.
    const std::string bare = name.starts_with("./") ? name.substr(2) : name;
    // The map keeps the first file seen under each name, so the pair reported is the earlier
    // queued file, then the later one.
    if (const auto [at, added] = seen.emplace(bare, files[i]); !added)
      return std::pair{at->second, files[i]};
  }
  return std::nullopt;
}

// Says so and gives true when two of `files` would be stored under one name.
bool RefuseSameStoredName(Desktop& desktop, WindowId owner, const std::vector<std::string>& files,
                          bool includeDirectories) {
  const auto same = SameStoredName(files, includeDirectories);
  if (same) Tell(desktop, owner, msg::kSameStoredName, same->first, same->second);
  return same.has_value();
}

// The add (or move) command once per group, each run in its group's directory.
ShellCommand GroupsCommand(const std::string& command, const std::string& archive,
                           const std::vector<StoreGroup>& groups) {
  // The first call runs in the plan's directory, which is the first group's, so only later groups
  // need a cd. Because of &&, the chain stops at the first step that fails.
  ShellCommand line = ArchiverCommand(command, archive, groups.front().names);
  for (std::size_t i = 1; i < groups.size(); ++i) {
    // Groups /x (a) and /y (b) give the call for a, then "&& cd /y &&", then the call for b. The
    // archive path is absolute, so each cd still reaches it.
    line.addUserText("&& cd").addWord(groups[i].directory).addUserText("&&");
    line.addUserText(ArchiverCommand(command, archive, groups[i].names).text());
  }
  return line;
}

}  // namespace

std::vector<StoreGroup> StoreGroups(const std::vector<std::string>& files,
                                    bool includeDirectories) {
  std::vector<StoreGroup> groups;
  // The search keeps groups in order of first appearance; a directory met again later joins its
  // earlier group instead of starting a new one.
  for (auto& [directory, name] : StoredAs(files, includeDirectories)) {
    const auto same = [&](const StoreGroup& g) { return g.directory == directory; };
    auto group = std::find_if(groups.begin(), groups.end(), same);
    if (group == groups.end()) group = groups.insert(groups.end(), {directory, {}});
    group->names.push_back(std::move(name));
  }
  return groups;
}

const ArcType* ArchiverForName(const ArcTypeList& list, std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // Only the text after the last dot of the file name counts: "a.tar.gz" matches an extension
  // "gz", not "tar.gz", and a dot in a directory name is ignored. Entries with no extension or an
  // empty one never match.
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  for (const ArcType& type : list.entries)
    if (type.extension && !type.extension->empty() &&
        EqualNoCase(file.substr(dot + 1), *type.extension))
      return &type;
  return nullptr;
}

namespace {

// The checks that come before the archiver is chosen; the archive's name as
// given, or nothing after the message.
std::optional<std::string> CheckedArchiveName(Desktop& desktop, WindowId owner,
                                              const BuildQueue& queue,
                                              const BuildInputs& inputs) {
  // These checks come before the archiver is chosen, so a refusal here never opens the chooser.
  if (queue.count() == 0) {
    Tell(desktop, owner, msg::kSelectFilesFirst);
    return std::nullopt;
  }
  if (RefuseSameStoredName(desktop, owner, queue.items(), inputs.includeDirectories))
    return std::nullopt;
  std::string name = inputs.archiveField;
  // The field wins; the proposed name is used only when the field is empty.
  if (name.empty() && inputs.proposedName) name = *inputs.proposedName;
  if (name.empty()) {
    Tell(desktop, owner, msg::kNeedArchiveName);
    return std::nullopt;
  }
  return name;
}

std::optional<BuildPlan> PlanBuild(Desktop& desktop, LaunchWindows& launch, WindowId owner,
                                   const ArcType& type, const BuildQueue& queue,
                                   const BuildInputs& inputs, const std::string& name) {
  // groups is not empty because CheckedArchiveName refused an empty queue; its first directory
  // becomes where the command runs.
  const std::vector<StoreGroup> groups = StoreGroups(queue.items(), inputs.includeDirectories);
  BuildPlan plan{{},
                 groups.front().directory,
                 ResolvePath(inputs.directory, name),
                 queue.items(),
                 type.extension,
                 false};
  // BuildCommand also writes plan.move.
  const std::string* command = BuildCommand(desktop, owner, type, inputs.move, plan.move);
  if (!command) return std::nullopt;
  plan.command = GroupsCommand(*command, plan.archive, groups);
  if (inputs.editCmd) {
    std::string edited = plan.command.text();
    // Cancelling the edit or emptying the command both abandon the build; edited text is then
    // taken whole as user text.
    if (!launch.askProgramInput(owner, edited) || edited.empty()) return std::nullopt;
    plan.command = ShellCommand::FromUser(edited);
  }
  // Checked after editing, so an edited line that grew too long is refused as well.
  if (!CommandFits(desktop, owner, plan.command)) return std::nullopt;
  return plan;
}

}  // namespace

std::optional<BuildPlan> PrepareBuild(Desktop& desktop, ArchiverChooser& chooser,
                                      LaunchWindows& launch, WindowId owner,
                                      const ArcTypeList& list, const BuildQueue& queue,
                                      const BuildInputs& inputs) {
  const std::optional<std::string> name = CheckedArchiveName(desktop, owner, queue, inputs);
  if (!name) return std::nullopt;
  const ArcType* type = ChooseArchiver(desktop, chooser, owner, list, *name);
  if (!type) return std::nullopt;
  return PlanBuild(desktop, launch, owner, *type, queue, inputs, *name);
}

std::optional<BuildPlan> PrepareBuildWith(Desktop& desktop, LaunchWindows& launch,
                                          WindowId owner, const ArcType& type,
                                          const BuildQueue& queue, const BuildInputs& inputs) {
  const std::optional<std::string> name = CheckedArchiveName(desktop, owner, queue, inputs);
  if (!name) return std::nullopt;
  return PlanBuild(desktop, launch, owner, type, queue, inputs, *name);
}

std::unique_ptr<ArchiverJob> StartBuild(const BuildPlan& plan, int& error) {
  CancelPlan cancel;
  // The archiver may add its extension, so both names are candidates. Only names not already taken
  // go into halfBuilt, so a Cancel never removes an archive that existed before the build.
  std::vector<std::string> names = {plan.archive};
  if (plan.extension && !plan.extension->empty())
    names.push_back(plan.archive + "." + *plan.extension);
  for (const std::string& name : names)
    if (!PathTaken(name)) cancel.halfBuilt.push_back(name);
  // With a move, the sources let the job keep the archive once any queued file is gone.
  if (plan.move) cancel.sources = plan.files;
  // exec 2>&1 sends the script's error output into its standard output, so both the progress
  // reader and the failure text see it.
  return ArchiverJob::Start({CommandProcessor(), "-c", "exec 2>&1\n" + plan.command.text()},
                            plan.directory, std::move(cancel), error);
}

bool SaveBuildMask(Desktop& desktop, Settings& settings, const std::string& mask) {
  if (mask.empty()) return false;
  // Empty slots are skipped; a duplicate returns false, so the dialog neither refills its list nor
  // saves.
  for (const Slot& slot : settings.masks)
    if (slot && EqualNoCase(*slot, mask)) {
      Sound(desktop, Tone::Refused);
      return false;
    }
  return AddMask(desktop, kDesktopWindow, settings, mask);
}

}  // namespace qx
