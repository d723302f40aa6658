/*
 * Decides whether a listing may run an archiver's list command. It finds the archiver program
 * behind a command, looking past a wrapping sh, bash or dash "-c" script to the script's $0. It
 * checks that program with FindProgram and asks the user only when QueryProgramType reports a DOS
 * program.
 */
#include "archiver/archiver_program_check.h"

#include <optional>

#include "frame/message_catalogue.h"
#include "launch/program_check.h"
#include "platform/program_type.h"

namespace qx {

namespace {

// With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole word is compared.
bool IsShell(const std::string& program) {
  const std::string name = program.substr(program.rfind('/') + 1);
  return name == "sh" || name == "bash" || name == "dash";
}

}  // namespace

// "sh -c 'script' arj l x" splits into "sh", then "-c", then the script, leaving "arj l x".
std::string ArchiverProgramText(const std::string& command) {
  const CommandWords shell = SplitCommandLine(command);
  if (!IsShell(shell.program)) return command;
  const CommandWords option = SplitCommandLine(shell.arguments);
  if (option.program != "-c") return command;
  const std::string afterScript = SplitCommandLine(option.arguments).arguments;
  // A script with no $0 after it gives back the whole command.
  return SplitCommandLine(afterScript).program.empty() ? command : afterScript;
}

bool ArchiverProgramFound(const std::string& command, const std::string& directory) {
  return FindProgram(SplitCommandLine(ArchiverProgramText(command)).program, directory)
      .has_value();
}

bool ConfirmArchiverProgram(const std::string& listCommand, Desktop& desktop, WindowId owner,
                            const std::string& directory) {
  const std::optional<std::string> program =
      FindProgram(SplitCommandLine(ArchiverProgramText(listCommand)).program, directory);
  // Only a found DOS program reaches the question; anything else runs without one.
  if (!program || QueryProgramType(*program) != ProgramType::DosProgram) return true;
  return Tell(desktop, owner, msg::kDosArchiver, listCommand) == Answer::Yes;
}

}  // namespace qx
