#pragma once
// The administrator's lock: a policy file owned by root whose password hash
// puts QX in secure group mode whatever the user's own files say.
#include <optional>
#include <string>

#include "frame/settings.h"
#include "launch/secure_mode_state.h"

namespace qx {

// Where QX looks for the policy; fixed when QX is built, so that no
// variable of the user's can point elsewhere.
const char* SecurePolicyFile();

struct SecurePolicy {
  std::string passwordHash;     // key "Password": a crypt(3) hash
  std::string shutdownCommand;  // key "ShutdownCommand"; empty for the default
};

// The policy at `path`: lines "Key=value" (a "[QX]" line and lines starting
// with "#" or ";" are skipped). Taken only from a regular file, not a link,
// owned by root and writable by no one else, that names a password hash;
// nothing otherwise. A file that is there but cannot be read or trusted sets
// `refusal` to the reason (empty when there is no file): the caller then
// refuses to start rather than run unlocked.
std::optional<SecurePolicy> ReadSecurePolicy(const std::string& path, std::string& refusal);

// The policy's hash replaces the user's, and its shutdown command the
// profile's, for this process.
void ApplySecurePolicy(const SecurePolicy& policy, Settings& settings, SecureModeState& secure);

}  // namespace qx
