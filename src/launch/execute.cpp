#include "launch/execute.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <string_view>
#include <vector>

#include "frame/file_search.h"
#include "frame/messages.h"
#include "frame/shell_quote.h"
#include "launch/format_text.h"
#include "launch/launch_hooks.h"
#include "launch/program_check.h"
#include "platform/child_watch.h"
#include "platform/process_spawn.h"
#include "platform/program_type.h"
#include "platform/terminal_emulator.h"

namespace qx {

namespace {

constexpr int kDirectPumpMs = 50;
constexpr int kSessionPollMs = 250;
constexpr MessageKind kStartFailed{Buttons::Enter, Icon::Warning};

// Helpers that only hand a file to the desktop's own programs: they open no
// terminal of their own and want none.
constexpr std::array<std::string_view, 7> kDesktopOpeners = {
    "xdg-open", "gio", "gvfs-open", "gnome-open", "kde-open", "kde-open5", "exo-open"};

// An empty command stands for the user's shell.
CommandWords SplitCommand(const std::string& text) {
  CommandWords command = SplitCommandLine(text);
  if (command.program.empty()) return {UserShell(), {}};
  return command;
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
  std::string text = (NeedsWine(type) ? "wine " : "") + ShellQuote(fullName);
  if (!command.arguments.empty()) text += " " + command.arguments;
  return text;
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

void HandOnQuit() {
  if (TheLaunchHooks().requestQuit) TheLaunchHooks().requestQuit();
}

int ShowExecFailed(Desktop& desktop, WindowId owner, int code, const std::string& module) {
  ShowMessage(desktop, kStartFailed, owner, "DosExecPgm failed: %u \"%s\"",
              static_cast<unsigned>(code), module.c_str());
  return code;
}

int RunDirect(Desktop& desktop, int way, WindowId owner, const CommandWords& command) {
  const std::optional<std::string> fullName = FindProgram(command.program);
  if (!fullName) {
    if (LocateFile(command.program)) return ShowExecFailed(desktop, owner, ENOENT, command.program);
    ShowMessage(desktop, kStartFailed, owner, "\"%s\" doesn't exist; can't run what's not there",
                command.program.c_str());
    return ENOENT;
  }
  const ProgramType type = QueryProgramType(*fullName);
  if (const int refusal = StartRefusal(*fullName, type))
    return ShowExecFailed(desktop, owner, refusal, *fullName);

  SpawnRequest request{ProgramArgv(*fullName, command, type), {}, {}};
  // What QX waits for is mostly an archiver whose output it reads.
  if (way == ExecFlags::kWait) request.environment.push_back("LC_ALL=C.UTF-8");
  const SpawnResult spawned = SpawnInNewSession(request);
  if (spawned.pid < 0) return ShowExecFailed(desktop, owner, spawned.error, request.argv[0]);
  if (way != ExecFlags::kWait) {
    ReapWhenEnded(spawned.pid);
    return 0;
  }
  const ChildWatch child(spawned.pid);
  if (WaitPumping(child, desktop, kDirectPumpMs)) {
    EndGroup(child);
    child.reap();
    HandOnQuit();
    return EINTR;
  }
  child.reap();
  return 0;
}

int ShowSessionFailed(Desktop& desktop, WindowId owner, int code, const std::string& module) {
  ShowMessage(desktop, kStartFailed, owner, "DosStartSession returned error #%lu \"%s\"",
              static_cast<unsigned long>(code), module.c_str());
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
  if (WaitPumping(child, desktop, kSessionPollMs)) {
    ReapWhenEnded(pid);  // the session goes on; only the wait ends
    HandOnQuit();
    return;
  }
  child.reap();
  if (owner != kDesktopWindow && TheLaunchHooks().postSessionEnded)
    TheLaunchHooks().postSessionEnded(owner);
}

int StartSession(Desktop& desktop, int flags, WindowId owner, const CommandWords& command) {
  const std::optional<std::string> fullName = FindProgram(command.program);
  const ProgramType type = fullName ? QueryProgramType(*fullName) : ProgramType::Unreadable;
  if (type == ProgramType::Unreadable)
    ShowMessage(desktop, {Buttons::Enter, Icon::Information}, owner,
                "\"%s\" can't be executed.\r\rDosQAppType error: %u (apptype = %lu)",
                command.program.c_str(), fullName ? EACCES : ENOENT, 0ul);
  if (type == ProgramType::Library || type == ProgramType::ForeignArchitecture ||
      (type == ProgramType::DosProgram && !WineInstalled())) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                "This is not a directly executable type.");
    return -1;
  }
  if (!fullName) return ShowSessionFailed(desktop, owner, ENOENT, command.program);
  if (const int refusal = StartRefusal(*fullName, type))
    return ShowSessionFailed(desktop, owner, refusal, *fullName);

  const SpawnRequest request{SessionArgv(flags, *fullName, command, type), {}, {}};
  const SpawnResult spawned = SpawnInNewSession(request);
  if (spawned.pid < 0) return ShowSessionFailed(desktop, owner, spawned.error, request.argv[0]);
  if (flags & ExecFlags::kRelated)
    AwaitRelatedSession(desktop, owner, spawned.pid);
  else
    ReapWhenEnded(spawned.pid);
  return 0;
}

}  // namespace

int ExecuteCommand(Desktop& desktop, int flags, WindowId owner, const std::string& command) {
  if (command.size() >= kCommandBufferBytes) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                "The command is %zu bytes long; a command may have at most %zu bytes.  "
                "Nothing was started.",
                command.size(), kCommandBufferBytes - 1);
    return -1;
  }
  const CommandWords split = SplitCommand(command);
  const int way = flags & ExecFlags::kWayMask;
  if (way >= ExecFlags::kWait && way <= ExecFlags::kDetached)
    return RunDirect(desktop, way, owner, split);
  if (way == ExecFlags::kSession || way == ExecFlags::kKeep)
    return StartSession(desktop, flags, owner, split);
  return -1;
}

int Execute(Desktop& desktop, int flags, WindowId owner, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string command = FormatText(format, args);
  va_end(args);
  return ExecuteCommand(desktop, flags, owner, command);
}

}  // namespace qx
