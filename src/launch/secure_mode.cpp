#include "launch/secure_mode.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/password_hash.h"
#include "frame/work_directory.h"
#include "platform/child_watch.h"
#include "platform/command_processor.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr const char* kUnlockPrompt = "Enter password to unlock:";
constexpr std::size_t kShutdownCommandSize = 1026;

bool LockedOut(GroupContext& context) {
  if (std::time(nullptr) > context.secure.lockoutUntil) return false;
  Sound(context.desktop, Tone::Empty);
  return true;
}

void LockOut(GroupContext& context, WindowId owner, int sweeps, int seconds) {
  Siren(context.desktop, sweeps);
  context.secure.lockoutUntil = std::time(nullptr) + seconds;
  Tell(context.desktop, owner, msg::kPasswordDisabled);
}

// Says what the new password means; the message of a first unlock is none.
void TellPasswordChange(GroupContext& context, WindowId owner, bool set) {
  const Message<>& said = !set                     ? msg::kPasswordCleared
                          : context.master.exists() ? msg::kSecureModeNext
                                                    : msg::kPasswordSet;
  Tell(context.desktop, owner, said);
}

std::string ShutdownCommandText(const Profile& profile) {
  return profile.readText(kShutdownCommandKey, kDefaultShutdownCommand, kShutdownCommandSize)
      .value_or(kDefaultShutdownCommand);
}

}  // namespace

SecureModeState& TheSecureMode() {
  static auto* state = new SecureModeState;
  return *state;
}

std::optional<std::string> TakeHandedOverPassword() {
  const char* value = std::getenv(kPasswordVariable);
  if (!value) return std::nullopt;
  std::string password = value;
  unsetenv(kPasswordVariable);
  return password;
}

void PasswordCommand(GroupContext& context, WindowId manager) {
  if (LockedOut(context)) return;
  std::string typed;
  if (!context.windows.askPassword(manager, typed)) {
    Sound(context.desktop, Tone::Dismissed);
    return;
  }
  typed = typed.substr(0, kTypedPasswordMax);
  const bool matches = PasswordMatches(typed, context.settings.passwordHash);
  if (IsLocked(context.settings, context.secure) && !matches) {
    LockOut(context, manager, 5, kPasswordLockoutSeconds);
    return;
  }
  if (!matches) {
    const std::optional<std::string> hash = MakePasswordHash(typed);
    if (!hash) {
      Tell(context.desktop, manager, msg::kPasswordNotHashed);
      return;
    }
    context.settings.passwordHash = *hash;
  }
  context.secure.typedPassword = typed;
  if (context.master.exists() || context.secure.unlocked) {
    if (SaveSetting(context.settings, context.profile, "Password"))
      TellPasswordChange(context, manager, !typed.empty());
    else
      Tell(context.desktop, manager, msg::kPasswordNotSaved, context.profile.path(),
           SystemError{errno});
  }
  context.secure.unlocked = true;
}

void RelinquishCommand(GroupContext& context, WindowId manager) {
  if (!context.secure.unlocked) {
    Sound(context.desktop, Tone::Dismissed);
    return;
  }
  context.secure.unlocked = false;
  context.secure.typedPassword.clear();
  for (const auto& group : TheGroups().groups)
    if (group->window) context.windows.closeGroupWindow(*group);
  DiscardAllGroups();
  LoadGroups();
  for (const auto& group : TheGroups().groups)
    if (group->autoStart) context.windows.openGroupWindow(*group, manager);
}

void LockupCommand(GroupContext& context, WindowId manager) {
  if (LockedOut(context)) return;
  std::string lock;
  if (!context.windows.askLockup(manager, {}, lock) || lock.empty()) return;
  lock = lock.substr(0, kTypedPasswordMax);
  const WindowId screen = context.windows.holdScreen();
  for (;;) {
    std::string typed;
    const bool answered = context.windows.askLockup(screen, kUnlockPrompt, typed);
    if (answered && typed.substr(0, kTypedPasswordMax) == lock) break;
    LockOut(context, screen, 2, kLockupLockoutSeconds);
  }
  context.windows.releaseScreen();
}

bool ShutDownSystem(Desktop& desktop, WindowId owner, const Profile& profile) {
  if (Tell(desktop, owner, msg::kShutDownSystem) != Answer::Yes)
    return false;
  const WorkDirectory before = TheWorkDirectory();
  RemoveWorkDirectory(desktop);
  const CommandRun run = RunCommandProcessor(
      ShellCommand::FromUser(ShutdownCommandText(profile)), "/dev/null", desktop);
  if (run.started && run.exitCode == 0) {
    TheSecureMode().shuttingDown = true;
    return true;
  }
  PrepareWorkDirectory(desktop, !before.name.empty(), true, WorkDirRefusal::KeepRunning,
                       before.startDirectory);
  return false;
}

bool ShutdownCommand(GroupContext& context, WindowId manager) {
  if (!ShutDownSystem(context.desktop, manager, context.profile)) return false;
  context.secure.shuttingDown = true;
  return true;
}

void StartMasterQx(GroupContext& context, WindowId owner) {
  SpawnRequest request;
  request.argv = {ProgramDirectory() + "/qx"};
  // As a QX started from the desktop would: in the home directory, apart from
  // the work directory of this one.
  request.directory = ExpandHome("~");
  request.environment = {std::string(kPasswordVariable) + "=" + context.secure.typedPassword};
  const SpawnResult started = SpawnInNewSession(request);
  if (started.pid < 0) {
    Tell(context.desktop, owner, msg::kMasterNotStarted, request.argv[0],
         SystemError{started.error});
    return;
  }
  ReapWhenEnded(started.pid);
}

void Siren(Desktop& desktop, int sweeps) {
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int hz = 10; hz < 5011; hz += 100) desktop.tone(hz, 1);
    for (int hz = 5011; hz > 10; hz -= 100) desktop.tone(hz, 1);
  }
}

}  // namespace qx
