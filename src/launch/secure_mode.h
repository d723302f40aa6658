#pragma once
// Secure group mode: the password commands of the Group Manager, the screen
// lock, the system shutdown that stands in for leaving it, and the start of
// a normal QX from it.
#include <ctime>
#include <optional>
#include <string>

#include "launch/group_doors.h"

namespace qx {

// The option of a QX that is to ask for the password (on the terminal, from a
// pipe on its standard input, else in a dialog), never taking it from its
// command line or environment, where other programs could read it.
inline constexpr const char* kUnlockOption = "--unlock";
// The profile key of the command that shuts the system down.
inline constexpr const char* kShutdownCommandKey = "ShutdownCommand";
inline constexpr const char* kDefaultShutdownCommand = "systemctl poweroff";

inline constexpr int kPasswordLockoutSeconds = 420;
inline constexpr int kLockupLockoutSeconds = 300;
// The longest password typed in the Password Entry and Temporary Lockup
// dialogs that is taken; their fields hold one character more, so that a
// longer one is refused instead of cut.
inline constexpr std::size_t kTypedPasswordMax = 10;

// The end of a lockout after wrong passwords, kept in the private state
// directory so that a restart does not end it (start-up takes it into
// SecureModeState::lockoutUntil); 0 when none was kept.
std::time_t StoredLockoutEnd();

// Unlock, or set or clear the password.
void PasswordCommand(GroupContext& context, WindowId manager);
// Lock again, and go back to the groups as the file holds them.
void RelinquishCommand(GroupContext& context, WindowId manager);
// Hold the screen until the password typed to lock it is typed again.
void LockupCommand(GroupContext& context, WindowId manager);
// Asks, cleans up and runs the shutdown command; true when it was accepted,
// and then the process-wide state is shutting down. After a refusal the work
// directory is made again and QX goes on.
bool ShutDownSystem(Desktop& desktop, WindowId owner, const Profile& profile);
// ShutDownSystem from the Group Manager.
bool ShutdownCommand(GroupContext& context, WindowId manager);
// A new QX, handed the password through a pipe, which therefore starts normally.
void StartMasterQx(GroupContext& context, WindowId owner);

// One sweep of tones up from 10 Hz and down again, `sweeps` times.
void Siren(Desktop& desktop, int sweeps);

}  // namespace qx
