/*
 * Carries out secure group mode's commands against one GroupContext: Password unlocks or sets the
 * hash, Relinquish locks again and reloads the groups, Lockup holds the screen until its password
 * comes back, and Shutdown runs the system's command. StartMasterQx hands the password typed here
 * to a new QX through a pipe. Wrong passwords start a lockout whose end is kept both in
 * SecureModeState and in a file of the private state directory, and Password and Lockup check it
 * first.
 */
#include "launch/secure_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "frame/atomic_file.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/password_hash.h"
#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "frame/work_directory.h"
#include "launch/door_programs.h"
#include "launch/secure_policy.h"
#include "platform/child_watch.h"
#include "platform/command_processor.h"
#include "platform/file_descriptor.h"
#include "platform/process_spawn.h"
#include "platform/write_all.h"

namespace qx {

namespace {

constexpr const char* kUnlockPrompt = "Enter password to unlock:";
constexpr std::size_t kShutdownCommandSize = 1026;

std::string LockoutFile() { return UserStateDirectory() + "/lockout"; }

// The parent is created first so that MakePrivateDirectory only has to make the last level;
// nothing is written unless the directory turns out private, and a failure is silent, so the
// lockout then lasts only in memory.
void StoreLockoutEnd(std::time_t end) {
  const std::string directory = UserStateDirectory();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(directory).parent_path(), ignored);
  MakePrivateDirectory(directory);
  // Decimal seconds and a newline, the form StoredLockoutEnd reads back.
  if (IsPrivateDirectory(directory)) WriteFileAtomic(LockoutFile(), std::to_string(end) + "\n");
}

bool LockedOut(GroupContext& context) {
  // Still locked out at the very second of the end; an end of 0 never locks out.
  if (std::time(nullptr) > context.secure.lockoutUntil) return false;
  Sound(context.desktop, Tone::Empty);
  return true;
}

void LockOut(GroupContext& context, WindowId owner, int sweeps, int seconds) {
  Siren(context.desktop, sweeps);
  context.secure.lockoutUntil = std::time(nullptr) + seconds;
  StoreLockoutEnd(context.secure.lockoutUntil);
  Tell(context.desktop, owner, msg::kPasswordDisabled);
}

// A password set over groups that hold a way out of them: said, with the
// entries that are.
void WarnOfDoorPrograms(GroupContext& context, WindowId owner) {
  std::string list;
  for (const std::string& entry : DoorPrograms(TheGroups().groups)) list += entry + "\n";
  if (!list.empty()) Tell(context.desktop, owner, msg::kDoorPrograms, list);
}

// A typed password longer than a password may be: said, and refused.
bool TooLong(GroupContext& context, WindowId owner, const std::string& typed) {
  // Exactly kTypedPasswordMax characters still pass; one more is refused.
  if (typed.size() <= kTypedPasswordMax) return false;
  Tell(context.desktop, owner, msg::kPasswordTooLong, kTypedPasswordMax);
  return true;
}

// Says what the new password means; the message of a first unlock is none.
void TellPasswordChange(GroupContext& context, WindowId owner, bool set) {
  // Clearing wins over everything; a set password with the master window open says secure mode
  // starts next time.
  const Message<>& said = !set                     ? msg::kPasswordCleared
                          : context.master.exists() ? msg::kSecureModeNext
                                                    : msg::kPasswordSet;
  Tell(context.desktop, owner, said);
}

std::string ShutdownCommandText(const Profile& profile) {
  const SecureModeState& secure = TheSecureMode();
  if (secure.policy)
    return secure.policyShutdownCommand.empty() ? kDefaultShutdownCommand
                                                : secure.policyShutdownCommand;
  // The profile's value is read with a size limit, and the default stands when the key is absent.
  return profile.readText(kShutdownCommandKey, kDefaultShutdownCommand, kShutdownCommandSize)
      .value_or(kDefaultShutdownCommand);
}

}  // namespace

SecureModeState& TheSecureMode() {
  // Allocated once and never deleted, so it stays usable during exit.
  static auto* state = new SecureModeState;
  return *state;
}

std::time_t StoredLockoutEnd() {
  std::ifstream in(LockoutFile());
  long long end = 0;
  // A missing file or one without a leading number gives 0, meaning no lockout.
  return in >> end ? static_cast<std::time_t>(end) : 0;
}

void PasswordCommand(GroupContext& context, WindowId manager) {
  if (LockedOut(context)) return;
  std::string typed;
  if (!context.windows.askPassword(manager, typed)) {
    Sound(context.desktop, Tone::Dismissed);
    return;
  }
  if (TooLong(context, manager, typed)) return;
  const bool matches = PasswordMatches(typed, context.settings.passwordHash);
  // Only a locked process punishes a wrong password, with 5 siren sweeps and 420 seconds; once
  // unlocked, a non-matching password is a new one to set.
  if (IsLocked(context.settings, context.secure) && !matches) {
    LockOut(context, manager, 5, kPasswordLockoutSeconds);
    return;
  }
  // Under the administrator's lock the command only unlocks: the password is
  // the lock file's, which the user's profile cannot change.
  if (context.secure.policy && !matches) {
    Tell(context.desktop, manager, msg::kPasswordSetByPolicy, SecurePolicyFile());
    return;
  }
  if (context.secure.policy) {
    context.secure.typedPassword = typed;
    context.secure.unlocked = true;
    return;
  }
  // Not locked and not matching: the typed text becomes the new password, hashed before anything
  // is kept.
  if (!matches) {
    const std::optional<std::string> hash = MakePasswordHash(typed);
    if (!hash) {
      Tell(context.desktop, manager, msg::kPasswordNotHashed);
      return;
    }
    context.settings.passwordHash = *hash;
  }
  context.secure.typedPassword = typed;
  // A password change is saved to the profile only when the master window exists or this process
  // was already unlocked; a first unlock only marks the process unlocked.
  if (context.master.exists() || context.secure.unlocked) {
    if (SaveSetting(context.settings, context.profile, "Password")) {
      TellPasswordChange(context, manager, !typed.empty());
      if (!typed.empty()) WarnOfDoorPrograms(context, manager);
    } else {
      Tell(context.desktop, manager, msg::kPasswordNotSaved, context.profile.path(),
           SystemError{errno});
    }
  }
  context.secure.unlocked = true;
}

void RelinquishCommand(GroupContext& context, WindowId manager) {
  if (!context.secure.unlocked) {
    Sound(context.desktop, Tone::Dismissed);
    return;
  }
  // The typed password is dropped too, so a later StartMasterQx cannot hand it on.
  context.secure.unlocked = false;
  context.secure.typedPassword.clear();
  // Open group windows are closed while the groups they show still exist, then the groups are
  // reloaded from the file and the auto-start ones reopened.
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
  // An empty lock password or a cancel leaves the screen free.
  if (!context.windows.askLockup(manager, {}, lock) || lock.empty()) return;
  if (TooLong(context, manager, lock)) return;
  const WindowId screen = context.windows.holdScreen();
  // The loop ends only on an exact match; a cancel counts like a wrong password and brings 2
  // sweeps and a 300-second lockout before the prompt returns.
  for (;;) {
    std::string typed;
    const bool answered = context.windows.askLockup(screen, kUnlockPrompt, typed);
    if (answered && typed == lock) break;
    LockOut(context, screen, 2, kLockupLockoutSeconds);
  }
  context.windows.releaseScreen();
}

bool ShutDownSystem(Desktop& desktop, WindowId owner, const Profile& profile) {
  if (Tell(desktop, owner, msg::kShutDownSystem) != Answer::Yes)
    return false;
  // Copied first so that, after a refused or failed command, the work directory can be made again
  // with its earlier start directory.
  const WorkDirectory before = TheWorkDirectory();
  RemoveWorkDirectory(desktop);
  const CommandRun run = RunCommandProcessor(
      ShellCommand::FromUser(ShutdownCommandText(profile)), "/dev/null", desktop);
  // Accepted only when the command started and exited with 0; any other result restores the work
  // directory and returns false.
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
  request.argv = {ProgramDirectory() + "/qx", kUnlockOption};
  // As a QX started from the desktop would: in the home directory, apart from
  // the work directory of this one.
  request.directory = ExpandHome("~");
  // The password goes through a pipe on the new QX's standard input: no other
  // process sees it, as one could in a command line or an environment. It is
  // far shorter than a pipe holds, so it is written whole before the start.
  int ends[2];
  // O_CLOEXEC keeps both ends from leaking into other children.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Tell(context.desktop, owner, msg::kMasterNotStarted, request.argv[0], SystemError{errno});
    return;
  }
  const UniqueFd reading(ends[0]);
  {
    // The write end closes at the end of this block, so the new QX reads one line and then end of
    // file.
    const UniqueFd writing(ends[1]);
    WriteAll(writing.get(), context.secure.typedPassword + "\n");
  }
  request.inputFd = reading.get();
  const SpawnResult started = SpawnInNewSession(request);
  if (started.pid < 0) {
    Tell(context.desktop, owner, msg::kMasterNotStarted, request.argv[0],
         SystemError{started.error});
    return;
  }
  // The child runs in its own session; it is reaped when it ends.
  ReapWhenEnded(started.pid);
}

void Siren(Desktop& desktop, int sweeps) {
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    // Up from 10 Hz to 5010 Hz in 100 Hz steps (51 tones), then down from 5011 Hz to 11 Hz (51
    // tones).
    for (int hz = 10; hz < 5011; hz += 100) desktop.tone(hz, 1);
    for (int hz = 5011; hz > 10; hz -= 100) desktop.tone(hz, 1);
  }
}

}  // namespace qx
