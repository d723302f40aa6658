#include "launch/run_file.h"

#include <unistd.h>

#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "launch/execute.h"
#include "launch/launch_windows.h"
#include "launch/program_check.h"
#include "launch/run_associated.h"
#include "platform/command_processor.h"

namespace qx {

namespace {

// The file as one quoted word when the whole text names a file (names may hold
// blanks); otherwise the text as typed. A file named relative to `directory`
// is taken from there, not looked for along PATH.
ShellCommand CommandOf(const std::string& text, const std::string& directory) {
  if (const std::string file = AbsoluteName(text, directory); IsRegularFile(file))
    return ShellCommand::Program(file);
  const CommandWords words = SplitCommandLine(text);
  const std::string program = AbsoluteName(words.program, directory);
  if (!IsRegularFile(program)) return ShellCommand::FromUser(text);
  return ShellCommand::Program(program).addUserText(words.arguments);
}

// A command file runs through the command processor, unless it may be
// executed and names its own interpreter on a "#!" line: a "#!/bin/bash"
// script, ".sh" or not, would break under /bin/sh.
ShellCommand ThroughCommandProcessor(const ShellCommand& command, const std::string& directory) {
  const CommandWords words = SplitCommandLine(command.text());
  const std::optional<std::string> file = FindProgram(words.program, directory);
  if (!file || !IsCommandFile(*file)) return command;
  if (access(file->c_str(), X_OK) == 0 && HasInterpreterLine(*file)) return command;
  return ShellCommand::Program(CommandProcessor()).addWord(*file).addUserText(words.arguments);
}

// Adds the typed arguments and settles the launch options; false on Cancel.
bool AskByLevel(LaunchWindows& windows, const Settings& settings, WindowId owner,
                ExecLevel level, ShellCommand& command) {
  LaunchFlags& current = CurrentLaunchFlags();
  std::string typed;
  switch (level) {
    case ExecLevel::Now: current = DefaultLaunchFlags(settings); return true;
    case ExecLevel::WithArgs:
      if (!windows.askProgramInput(owner, typed)) return false;
      current = DefaultLaunchFlags(settings);
      break;
    case ExecLevel::WithOptions:
      if (!windows.askProgramInputs(owner, typed, current)) return false;
      break;
  }
  command.addUserText(typed);
  return true;
}

}  // namespace

RunFileResult RunFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings,
                      WindowId owner, const RunFileRequest& request) {
  const std::string& directory = request.directory;
  std::string trimmed = request.text;
  TrimLeft(kBlanks, TrimRight(kBlanks, trimmed));
  ShellCommand command;
  if (trimmed.empty()) {
    command = ShellCommand::Program(UserShell());
  } else {
    // By its absolute name: a name starting with "-" must not read as an
    // option of the associated program.
    if (RunAssociated(desktop, owner, AbsoluteName(trimmed, directory), directory) == 0)
      return RunFileResult::Ran;
    command = ThroughCommandProcessor(CommandOf(trimmed, directory), directory);
    if (CheckProgram(command.text(), directory).status != kProgramRunnable) {
      const bool view =
          !settings.confirmView || Tell(desktop, owner, msg::kViewNotExecutable) == Answer::Yes;
      return view ? RunFileResult::ViewInstead : RunFileResult::Stopped;
    }
  }
  if (!AskByLevel(windows, settings, owner, request.level, command)) return RunFileResult::Stopped;
  ExecuteCommand(desktop, ExecFlagsFrom(CurrentLaunchFlags()), owner, command, directory);
  return RunFileResult::Ran;
}

}  // namespace qx
