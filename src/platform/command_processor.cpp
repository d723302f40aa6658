/*
 * Starts one command through the command processor in a new session and waits for it with
 * WaitForCommand. The lock from HoldExitRoutines is kept from before the spawn until the routine
 * that ends the command's group at exit is registered. The wait pumps desktop messages, ends the
 * group on a quit or a Cancel, and always reaps the child for its exit code.
 */
#include "platform/command_processor.h"

#include <cstdlib>
#include <utility>

#include "platform/child_watch.h"
#include "platform/exit_routines.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr int kPumpIntervalMs = 50;  // messages are pumped at least this often

}  // namespace

std::string CommandProcessor() {
  const char* comspec = std::getenv("COMSPEC");
  // An empty COMSPEC counts as unset.
  return comspec && *comspec ? comspec : "/bin/sh";
}

CommandRun RunCommandProcessor(const ShellCommand& command, const std::string& outputFile,
                               Desktop& desktop, const std::string& directory) {
  std::unique_lock held = HoldExitRoutines();
  SpawnRequest request{
      {CommandProcessor(), "-c", command.text()}, outputFile, {"LC_ALL=C.UTF-8"}, directory};
  request.endWithQx = true;
  const SpawnResult spawned = SpawnInNewSession(request);
  // A negative pid means the spawn failed: started stays false and error carries its errno.
  if (spawned.pid < 0) {
    CommandRun run;
    run.error = spawned.error;
    return run;
  }
  return WaitForCommand(spawned.pid, std::move(held), desktop, command.text(),
                        [](const ChildWatch& child, int ms) { return child.ended(ms); });
}

CommandRun WaitForCommand(pid_t pid, std::unique_lock<std::recursive_mutex> held,
                          Desktop& desktop, const std::string& busyText,
                          const std::function<bool(const ChildWatch& child, int ms)>& ended) {
  CommandRun run;
  run.started = true;
  const ChildWatch child(pid);
  const EndGroupAtExit endAtExit(pid);
  // From here an exit of QX runs the registered routine, which ends this command's group.
  held.unlock();
  const WaitEnd end = WaitPumpingFor([&](int ms) { return ended(child, ms); }, desktop,
                                     kPumpIntervalMs, busyText);
  run.quitRequested = end == WaitEnd::QuitRequested;
  run.cancelled = end == WaitEnd::Cancelled;
  // The group is ended only after a quit or a Cancel; the reap below then blocks until the child
  // is gone.
  if (end != WaitEnd::Ended) EndGroup(child);
  run.exitCode = child.reap();
  return run;
}

}  // namespace qx
