#include "launch/run_file.h"

#include <unistd.h>

#include "frame/file_search.h"
#include "frame/frame_state.h"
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
// blanks); otherwise the text as typed. A file named relative to the current
// directory is taken from there, not looked for along PATH.
ShellCommand CommandOf(const std::string& text) {
  if (IsRegularFile(text)) return ShellCommand::Program(AbsoluteName(text));
  const CommandWords words = SplitCommandLine(text);
  if (!IsRegularFile(words.program)) return ShellCommand::FromUser(text);
  return ShellCommand::Program(AbsoluteName(words.program)).addUserText(words.arguments);
}

// A command file runs through the command processor, unless it may be
// executed and names its own interpreter on a "#!" line: a "#!/bin/bash"
// script, ".sh" or not, would break under /bin/sh.
ShellCommand ThroughCommandProcessor(const ShellCommand& command) {
  const CommandWords words = SplitCommandLine(command.text());
  const std::optional<std::string> file = FindProgram(words.program);
  if (!file || !IsCommandFile(*file)) return command;
  if (access(file->c_str(), X_OK) == 0 && HasInterpreterLine(*file)) return command;
  return ShellCommand::Program(CommandProcessor()).addWord(*file).addUserText(words.arguments);
}

// Adds the typed arguments and settles the launch options; false on Cancel.
bool AskByLevel(LaunchWindows& windows, WindowId owner, ExecLevel level, ShellCommand& command) {
  LaunchFlags& current = CurrentLaunchFlags();
  std::string typed;
  switch (level) {
    case ExecLevel::Now: current = DefaultLaunchFlags(TheFrame().settings); return true;
    case ExecLevel::WithArgs:
      if (!windows.askProgramInput(owner, typed)) return false;
      current = DefaultLaunchFlags(TheFrame().settings);
      break;
    case ExecLevel::WithOptions:
      if (!windows.askProgramInputs(owner, typed, current)) return false;
      break;
  }
  command.addUserText(typed);
  return true;
}

}  // namespace

RunFileResult RunFile(Desktop& desktop, LaunchWindows& windows, WindowId owner,
                      const std::string& text, ExecLevel level) {
  std::string trimmed = text;
  TrimLeft(kBlanks, TrimRight(kBlanks, trimmed));
  ShellCommand command;
  if (trimmed.empty()) {
    command = ShellCommand::Program(UserShell());
  } else {
    // By its absolute name: a name starting with "-" must not read as an
    // option of the associated program.
    if (RunAssociated(desktop, owner, AbsoluteName(trimmed), CurrentDirectory()) == 0)
      return RunFileResult::Ran;
    command = ThroughCommandProcessor(CommandOf(trimmed));
    if (CheckProgram(command.text()).status != kProgramRunnable) {
      const Settings& settings = TheFrame().settings;
      const bool view =
          !settings.ConfirmView || Tell(desktop, owner, msg::kViewNotExecutable) == Answer::Yes;
      return view ? RunFileResult::ViewInstead : RunFileResult::Stopped;
    }
  }
  if (!AskByLevel(windows, owner, level, command)) return RunFileResult::Stopped;
  ExecuteCommand(desktop, ExecFlagsFrom(CurrentLaunchFlags()), owner, command);
  return RunFileResult::Ran;
}

}  // namespace qx
