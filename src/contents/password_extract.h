#pragma once
// Extraction that notices a password the archiver wanted (see
// archiver/password_wanted.h) and offers a terminal for it.
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// How an extraction ended.
struct ExtractRun {
  bool finished = false;   // the archiver ran to its end: neither cancelled nor stopped by a quit
  int exitCode = -1;       // its exit code; -1 when it did not start or was killed
  bool inTerminal = false; // it ran again in a terminal, where the user saw its words
  bool wantsTerminal = false;  // it wanted a password and no terminal was to be offered
  std::string said;        // the last lines of its messages
  // Exit code 1 (123 through xargs) with only warnings said (unzip: names
  // with "\" as separators).
  bool warnedOnly = false;
  bool succeeded() const { return finished && (exitCode == 0 || warnedOnly || inTerminal); }
};

// Runs the extract command `line` in `directory`, waiting with the windows
// alive, its messages in `outputFile`. When they say a password was wanted,
// asks whether to run it again in a terminal and, on Yes, starts it there in
// `terminalDirectory`, where the user sees it work; without a terminal
// directory it asks nothing and the run is marked `wantsTerminal`. `what`
// names the members in the question.
ExtractRun ExtractWithPassword(Desktop& desktop, WindowId owner, const ShellCommand& line,
                               const std::string& directory, const std::string& outputFile,
                               const std::string& what,
                               const std::optional<std::string>& terminalDirectory);

}  // namespace qx
