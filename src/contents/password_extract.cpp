/*
 * Runs an extract command with its messages captured and reads what they say; when a password was
 * wanted, it may run the command again in a terminal. The exit code, the last lines and the
 * warning-only state are gathered before the output file is removed, and only then is the user
 * asked.
 */
#include "contents/password_extract.h"

#include <unistd.h>

#include <cctype>

#include "archiver/archiver_said.h"
#include "archiver/password_wanted.h"
#include "frame/message_catalogue.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "platform/command_processor.h"

namespace qx {

namespace {

// xargs's exit code when a run of its command ended with 1 to 125.
constexpr int kSomeRunFailed = 123;

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether the archiver's last words are a warning and name no error.
bool SaysOnlyWarnings(const std::string& said) {
  const std::string lowered = Lowered(said);
  return lowered.find("warning") != std::string::npos &&
         lowered.find("error") == std::string::npos;
}

}  // namespace

ExtractRun ExtractWithPassword(Desktop& desktop, WindowId owner, const ShellCommand& line,
                               const std::string& directory, const std::string& outputFile,
                               const std::string& what,
                               const std::optional<std::string>& terminalDirectory) {
  ShellCommand captured = line;
  // Sends the error stream where the output goes, so the password and warning checks also see the
  // archiver's error messages.
  captured.addUserText("2>&1");
  ExtractRun outcome;
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    const CommandRun run = RunCommandProcessor(captured, outputFile, desktop, directory);
    // The wait took the quit request out of the queue: it is handed on.
    if (run.quitRequested) desktop.requestQuit();
    outcome.finished = run.started && !run.quitRequested && !run.cancelled;
    outcome.exitCode = run.exitCode;
  }
  outcome.said = LastLinesOf(outputFile);
  // Only exit 1 or 123 can be downgraded, and only when the last lines, compared in lower case,
  // contain "warning" and nowhere "error".
  outcome.warnedOnly = (outcome.exitCode == 1 || outcome.exitCode == kSomeRunFailed) &&
                       SaysOnlyWarnings(outcome.said);
  const bool wanted = outcome.finished && FileSaysPasswordWanted(outputFile);
  // The output file is removed whatever follows, once both checks have read it.
  unlink(outputFile.c_str());
  outcome.wantsTerminal = wanted && !terminalDirectory;
  if (!wanted || !terminalDirectory ||
      Tell(desktop, owner, msg::kMemberEncrypted, what) != Answer::Yes)
    return outcome;
  // The terminal run uses the original line, without the redirection, so the user sees the
  // archiver's prompts.
  ExecuteCommand(desktop, ExecFlags::kWindowedSession | ExecFlags::kRelated, owner, line,
                 *terminalDirectory);
  outcome.inTerminal = true;
  return outcome;
}

}  // namespace qx
