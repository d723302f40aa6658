#include "launch/execute.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "launch/command_directory.h"
#include "launch/program_check.h"
#include "launch/program_variable.h"
#include "platform/child_watch.h"
#include "platform/exit_routines.h"
#include "platform/process_spawn.h"
#include "platform/program_type.h"
#include "platform/terminal_emulator.h"

namespace qx {

namespace {

constexpr int kDirectPumpMs = 50;
constexpr int kSessionPollMs = 250;

// Helpers that only hand a file to the desktop's own programs: they open no
// terminal of their own and want none.
constexpr std::array<std::string_view, 7> kDesktopOpeners = {
    "xdg-open", "gio", "gvfs-open", "gnome-open", "kde-open", "kde-open5", "exo-open"};

// What a start needs to know of the command: its program and arguments, and
// the directory it runs in (QX's own when empty).
struct StartRequest {
  CommandWords words;
  std::string directory;
};

// An empty command stands for the user's shell.
CommandWords SplitCommand(const ShellCommand& command) {
  CommandWords words = SplitCommandLine(command.text());
  if (words.program.empty()) return {UserShell(), {}};
  return words;
}

bool IsDesktopOpener(const std::string& program) {
  const std::string name = std::filesystem::path(program).filename().string();
  for (std::string_view opener : kDesktopOpeners)
    if (name == opener) return true;
  return false;
}

bool NeedsWine(ProgramType type) { return type == ProgramType::DosProgram; }

// The shell text that runs the program with its arguments.
std::string ProgramText(const std::string& fullName, const CommandWords& command,
                        ProgramType type) {
  ShellCommand text = ShellCommand::FromUser(NeedsWine(type) ? "wine" : "");
  text.addWord(fullName).addUserText(command.arguments);
  return text.text();
}

// The program's command line. Arguments are shell text and go through /bin/sh;
// without any the program is started as itself.
std::vector<std::string> ProgramArgv(const std::string& fullName, const CommandWords& command,
                                     ProgramType type) {
  if (command.arguments.empty())
    return NeedsWine(type) ? std::vector<std::string>{"wine", fullName}
                           : std::vector<std::string>{fullName};
  return {"/bin/sh", "-c", "exec " + ProgramText(fullName, command, type)};
}

// Runs the program, then says how it ended and keeps the terminal open until
// the user presses Enter.
std::vector<std::string> KeepArgv(const std::string& fullName, const CommandWords& command,
                                  ProgramType type) {
  const std::string script =
      ProgramText(fullName, command, type) +
      "\n"
      "qx_status=$?\n"
      "echo\n"
      "if [ \"$qx_status\" -gt 128 ]; then\n"
      "  echo \"QX: the program was ended by signal $((qx_status - 128)).\"\n"
      "else\n"
      "  echo \"QX: the program ended with exit code $qx_status.\"\n"
      "fi\n"
      "printf 'Press Enter to close this window. '\n"
      "read qx_answer\n";
  return {"/bin/sh", "-c", script};
}

// Why the kernel would refuse to start the file, as its errno; 0 when it can.
int StartRefusal(const std::string& fullName, ProgramType type) {
  if (!IsRegularFile(fullName) || access(fullName.c_str(), X_OK) != 0) return EACCES;
  switch (type) {
    case ProgramType::Library:
    case ProgramType::ForeignArchitecture: return ENOEXEC;
    case ProgramType::DosProgram: return WineInstalled() ? 0 : ENOEXEC;
    default: return 0;  // a file without "#!" the shell runs as a script
  }
}

int ShowExecFailed(Desktop& desktop, WindowId owner, int code, const std::string& module) {
  Tell(desktop, owner, msg::kSpawnFailed, SystemError{code}, module);
  return code;
}

// What a failed spawn names: the directory when it is what could not be
// entered, else the program.
std::string FailedModule(const SpawnRequest& request) {
  if (!request.directory.empty() && access(request.directory.c_str(), X_OK) != 0)
    return request.directory;
  return request.argv[0];
}

// Whether the program is there as a file, though not one that can be started
// as named: in the command's directory, or along DPATH or XPATH.
bool ThereAsFile(const std::string& program, const std::string& directory) {
  if (PathExists(AbsoluteName(ExpandHome(program), directory))) return true;
  return program.find('/') == std::string::npos &&
         (FindOnEnvPath("DPATH", program) || FindOnEnvPath("XPATH", program));
}

int RunDirect(Desktop& desktop, int way, WindowId owner, const StartRequest& start) {
  const CommandWords& command = start.words;
  const std::optional<std::string> fullName = FindProgram(command.program, start.directory);
  if (!fullName) {
    if (ThereAsFile(command.program, start.directory))
      return ShowExecFailed(desktop, owner, ENOENT, command.program);
    Tell(desktop, owner, msg::kNothingToRun, command.program);
    return ENOENT;
  }
  const ProgramType type = QueryProgramType(*fullName);
  if (const int refusal = StartRefusal(*fullName, type))
    return ShowExecFailed(desktop, owner, refusal, *fullName);

  SpawnRequest request{ProgramArgv(*fullName, command, type), {}, {}, start.directory};
  // What QX waits for is mostly an archiver whose output it reads.
  if (way == ExecFlags::kWait) request.environment.push_back("LC_ALL=C.UTF-8");
  std::unique_lock held = HoldExitRoutines();
  const SpawnResult spawned = SpawnInNewSession(request);
  if (spawned.pid < 0) {
    held.unlock();
    return ShowExecFailed(desktop, owner, spawned.error, FailedModule(request));
  }
  if (way != ExecFlags::kWait) {
    ReapWhenEnded(spawned.pid);
    return 0;
  }
  const ChildWatch child(spawned.pid);
  const EndGroupAtExit endAtExit(spawned.pid);
  held.unlock();
  const WaitEnd end = WaitPumping(child, desktop, kDirectPumpMs, *fullName);
  if (end != WaitEnd::Ended) EndGroup(child);
  child.reap();
  if (end == WaitEnd::QuitRequested) desktop.requestQuit();
  return end == WaitEnd::Ended ? 0 : EINTR;
}

int ShowSessionFailed(Desktop& desktop, WindowId owner, int code, const std::string& module) {
  Tell(desktop, owner, msg::kSessionSpawnFailed, SystemError{code}, module);
  return code;
}

// A window-system program starts as itself; anything else runs in a terminal.
std::vector<std::string> SessionArgv(int flags, const std::string& fullName,
                                     const CommandWords& command, ProgramType type) {
  if (type == ProgramType::WindowProgram || IsDesktopOpener(fullName))
    return ProgramArgv(fullName, command, type);
  const TerminalWindow window{(flags & ExecFlags::kWindowed) == 0,
                              (flags & ExecFlags::kMaximized) != 0,
                              (flags & ExecFlags::kMinimized) != 0};
  const bool keep = (flags & ExecFlags::kWayMask) == ExecFlags::kKeep;
  return TerminalCommand(
      TerminalProgram(), window,
      keep ? KeepArgv(fullName, command, type) : ProgramArgv(fullName, command, type));
}

// Waits for a related session, keeping the windows alive, and tells its owner
// when it has ended.
void AwaitRelatedSession(Desktop& desktop, WindowId owner, pid_t pid) {
  const ChildWatch child(pid);
  if (WaitPumping(child, desktop, kSessionPollMs) == WaitEnd::QuitRequested) {
    ReapWhenEnded(pid);  // the session goes on; only the wait ends
    desktop.requestQuit();
    return;
  }
  child.reap();
  if (owner != kDesktopWindow) desktop.postMessage(owner, UM_SESSIONENDED);
}

int StartSession(Desktop& desktop, int flags, WindowId owner, const StartRequest& start) {
  const CommandWords& command = start.words;
  const std::optional<std::string> fullName = FindProgram(command.program, start.directory);
  int queryError = ENOENT;
  const ProgramType type =
      fullName ? QueryProgramType(*fullName, &queryError) : ProgramType::Unreadable;
  if (type == ProgramType::Unreadable)
    Tell(desktop, owner, msg::kCantExecute, command.program, SystemError{queryError});
  if (type == ProgramType::Library || type == ProgramType::ForeignArchitecture ||
      (type == ProgramType::DosProgram && !WineInstalled())) {
    Tell(desktop, owner, msg::kNotExecutableType);
    return -1;
  }
  // The box above already named the missing program and its error.
  if (!fullName) return ENOENT;
  if (const int refusal = StartRefusal(*fullName, type))
    return ShowSessionFailed(desktop, owner, refusal, *fullName);

  const SpawnRequest request{SessionArgv(flags, *fullName, command, type), {}, {},
                             start.directory};
  const SpawnResult spawned = SpawnInNewSession(request);
  if (spawned.pid < 0)
    return ShowSessionFailed(desktop, owner, spawned.error, FailedModule(request));
  if (flags & ExecFlags::kRelated)
    AwaitRelatedSession(desktop, owner, spawned.pid);
  else
    ReapWhenEnded(spawned.pid);
  return 0;
}

}  // namespace

int ExecuteCommand(Desktop& desktop, int flags, WindowId owner, const ShellCommand& command,
                   const std::string& directory) {
  if (command.size() >= kCommandBufferBytes) {
    Tell(desktop, owner, msg::kCommandTooLong, command.size(), kCommandBufferBytes - 1);
    return -1;
  }
  StartRequest start{SplitCommand(ExpandProgramVariable(command)), {}};
  if (!directory.empty()) {
    const std::optional<std::string> entered = CommandDirectory(desktop, owner, directory);
    if (!entered) return -1;
    start.directory = *entered;
  }
  const int way = flags & ExecFlags::kWayMask;
  if (way >= ExecFlags::kWait && way <= ExecFlags::kDetached)
    return RunDirect(desktop, way, owner, start);
  if (way == ExecFlags::kSession || way == ExecFlags::kKeep)
    return StartSession(desktop, flags, owner, start);
  return -1;
}

}  // namespace qx
