#include "platform/command_processor.h"

#include <cstdlib>

#include "platform/child_watch.h"
#include "platform/exit_routines.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr int kPumpIntervalMs = 50;  // messages are pumped at least this often

}  // namespace

std::string CommandProcessor() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec && *comspec ? comspec : "/bin/sh";
}

CommandRun RunCommandProcessor(const ShellCommand& command, const std::string& outputFile,
                               Desktop& desktop, const std::string& directory) {
  std::unique_lock held = HoldExitRoutines();
  const SpawnResult spawned = SpawnInNewSession(
      {{CommandProcessor(), "-c", command.text()}, outputFile, {"LC_ALL=C.UTF-8"}, directory});
  CommandRun run;
  if (spawned.pid < 0) {
    run.error = spawned.error;
    return run;
  }
  run.started = true;
  const ChildWatch child(spawned.pid);
  const EndGroupAtExit endAtExit(spawned.pid);
  held.unlock();
  const WaitEnd end = WaitPumping(child, desktop, kPumpIntervalMs, command.text());
  run.quitRequested = end == WaitEnd::QuitRequested;
  run.cancelled = end == WaitEnd::Cancelled;
  if (end != WaitEnd::Ended) EndGroup(child);
  run.exitCode = child.reap();
  return run;
}

}  // namespace qx
