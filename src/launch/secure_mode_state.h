#pragma once
// The state of secure group mode in this process.
#include <ctime>
#include <string>

#include "frame/settings.h"

namespace qx {

struct SecureModeState {
  bool unlocked = false;        // the password was typed (or set) in this process
  std::time_t lockoutUntil = 0;  // Password and Lockup are refused until this time
  // The password as typed when unlocking, kept in memory only, to hand to a
  // new QX started from here.
  std::string typedPassword;
  bool shuttingDown = false;  // a shutdown of the system was accepted
  // The administrator's policy file set the password: its shutdown command
  // (empty for the default) stands instead of the profile's.
  bool policy = false;
  std::string policyShutdownCommand;
};

SecureModeState& TheSecureMode();

// A password is set and this process has not been unlocked.
inline bool IsLocked(const Settings& settings, const SecureModeState& secure) {
  return !settings.passwordHash.empty() && !secure.unlocked;
}

}  // namespace qx
