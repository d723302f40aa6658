#include "contents/build_archive.h"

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

// The names the archiver is given, and so stores: a file below the directory
// the archiver runs in relative to it ("a.txt", "sub/b.txt"), as a user
// building from a directory expects; any other file by its whole path. "./"
// keeps a name that starts with "-" from reading as an option.
std::vector<std::string> StoredNames(const std::string& directory,
                                     const std::vector<std::string>& files) {
  const std::string prefix = directory.ends_with('/') ? directory : directory + "/";
  std::vector<std::string> names;
  for (const std::string& file : files) {
    if (!file.starts_with(prefix) || file.size() == prefix.size()) {
      names.push_back(file);
      continue;
    }
    const std::string rest = file.substr(prefix.size());
    names.push_back(rest.starts_with('-') ? "./" + rest : rest);
  }
  return names;
}

}  // namespace

const ArcType* ArchiverForName(const ArcTypeList& list, std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  for (const ArcType& type : list.entries)
    if (type.extension && !type.extension->empty() &&
        EqualNoCase(file.substr(dot + 1), *type.extension))
      return &type;
  return nullptr;
}

std::optional<BuildPlan> PrepareBuild(Desktop& desktop, ArchiverChooser& chooser,
                                      LaunchWindows& launch, WindowId owner,
                                      const ArcTypeList& list, const BuildQueue& queue,
                                      const BuildInputs& inputs) {
  if (queue.count() == 0) {
    Tell(desktop, owner, msg::kSelectFilesFirst);
    return std::nullopt;
  }
  std::string name = inputs.archiveField;
  if (name.empty() && inputs.proposedName) name = *inputs.proposedName;
  if (name.empty()) {
    Tell(desktop, owner, msg::kNeedArchiveName);
    return std::nullopt;
  }
  const ArcType* type = ChooseArchiver(desktop, chooser, owner, list, name);
  if (!type) return std::nullopt;
  BuildPlan plan{
      {},   inputs.directory, ResolvePath(inputs.directory, name), queue.items(), type->extension,
      false};
  const std::string* command = BuildCommand(desktop, owner, *type, inputs.move, plan.move);
  if (!command) return std::nullopt;
  plan.command = ArchiverCommand(*command, plan.archive, StoredNames(plan.directory, queue.items()));
  if (inputs.editCmd) {
    std::string edited = plan.command.text();
    if (!launch.askProgramInput(owner, edited) || edited.empty()) return std::nullopt;
    plan.command = ShellCommand::FromUser(edited);
  }
  if (!CommandFits(desktop, owner, plan.command)) return std::nullopt;
  return plan;
}

std::unique_ptr<ArchiverJob> StartBuild(const BuildPlan& plan, int& error) {
  CancelPlan cancel;
  std::vector<std::string> names = {plan.archive};
  if (plan.extension && !plan.extension->empty())
    names.push_back(plan.archive + "." + *plan.extension);
  for (const std::string& name : names)
    if (!PathTaken(name)) cancel.halfBuilt.push_back(name);
  if (plan.move) cancel.sources = plan.files;
  return ArchiverJob::Start({CommandProcessor(), "-c", "exec 2>&1\n" + plan.command.text()},
                            plan.directory, std::move(cancel), error);
}

bool SaveBuildMask(Desktop& desktop, Settings& settings, const std::string& mask) {
  if (mask.empty()) return false;
  for (const Slot& slot : settings.masks)
    if (slot && EqualNoCase(*slot, mask)) {
      Sound(desktop, Tone::Refused);
      return false;
    }
  return AddMask(desktop, kDesktopWindow, settings, mask);
}

}  // namespace qx
