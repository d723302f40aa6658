#pragma once
// Secure group mode: the password commands of the Group Manager, the screen
// lock, the system shutdown that stands in for leaving it, and the start of
// a normal QX from it.
#include <optional>
#include <string>

#include "launch/group_doors.h"

namespace qx {

// The variable through which a QX started from secure group mode receives
// the password: never on its command line, where every user could read it.
inline constexpr const char* kPasswordVariable = "QX_PASSWORD";
// The profile key of the command that shuts the system down.
inline constexpr const char* kShutdownCommandKey = "ShutdownCommand";
inline constexpr const char* kDefaultShutdownCommand = "systemctl poweroff";

inline constexpr int kPasswordLockoutSeconds = 420;
inline constexpr int kLockupLockoutSeconds = 300;
// What the Password Entry and Temporary Lockup dialogs hand back at most.
inline constexpr std::size_t kTypedPasswordMax = 10;

// The password handed over by the QX that started this one, taken out of the
// environment so that no program started from here inherits it.
std::optional<std::string> TakeHandedOverPassword();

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
// A new QX, handed the password, which therefore starts normally.
void StartMasterQx(GroupContext& context, WindowId owner);

// One sweep of tones up from 10 Hz and down again, `sweeps` times.
void Siren(Desktop& desktop, int sweeps);

}  // namespace qx
