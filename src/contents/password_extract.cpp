#include "contents/password_extract.h"

#include <unistd.h>

#include "archiver/password_wanted.h"
#include "frame/message_catalogue.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "platform/command_processor.h"

namespace qx {

void ExtractWithPassword(Desktop& desktop, WindowId owner, const ShellCommand& line,
                         const std::string& directory, const std::string& outputFile,
                         const std::string& what) {
  ShellCommand captured = line;
  captured.addUserText("2>&1");
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    const CommandRun run = RunCommandProcessor(captured, outputFile, desktop, directory);
    // The wait took the quit request out of the queue: it is handed on.
    if (run.quitRequested) {
      desktop.requestQuit();
      return;
    }
    if (run.cancelled) return;
  }
  const bool wanted = FileSaysPasswordWanted(outputFile);
  unlink(outputFile.c_str());
  if (!wanted ||
      Tell(desktop, owner, msg::kMemberEncrypted, what) != Answer::Yes)
    return;
  ExecuteCommand(desktop, ExecFlags::kWindowedSession | ExecFlags::kRelated, owner, line,
                 directory);
}

}  // namespace qx
