/*
 * Reads the administrator's policy file only when root owns it and neither group nor others may
 * write it, parses its Password and ShutdownCommand lines, and lays a found password hash over the
 * settings. ReadSecurePolicy gives a policy only when a Password line has a value;
 * ApplySecurePolicy then marks secure mode as run by the policy.
 */
#include "launch/secure_policy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "frame/text_helpers.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

constexpr std::size_t kPolicyMaxBytes = 64 * 1024;

// The text of `path` when only root can have written it. A file that is
// there but cannot be read or trusted sets `refusal` to the reason.
std::optional<std::string> ReadRootsFile(const std::string& path, std::string& refusal) {
  // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps opening a FIFO from
  // blocking; a missing file is no refusal.
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    if (errno != ENOENT) refusal = errno == ELOOP ? "it is a link" : std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  // Checked on the opened descriptor, so the file tested is the one read; the text is taken up to
  // 64 KiB.
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != 0 ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    refusal = "it is not a regular file that only root can change";
    return std::nullopt;
  }
  return ReadAt(fd.get(), 0, kPolicyMaxBytes);
}

}  // namespace

const char* SecurePolicyFile() { return QX_SECURE_POLICY_FILE; }

std::optional<SecurePolicy> ReadSecurePolicy(const std::string& path, std::string& refusal) {
  refusal.clear();
  const std::optional<std::string> text = ReadRootsFile(path, refusal);
  if (!text) return std::nullopt;
  SecurePolicy policy;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    // Empty lines, lines starting with '#' or ';', and lines without '=' are skipped; a later key
    // overrides an earlier one.
    if (line.empty() || line[0] == '#' || line[0] == ';' || equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    TrimLeft(kBlanks, TrimRight(kBlanks, key));
    // The value is trimmed of '\r' on the right, so a file with CRLF lines still gives the plain
    // value.
    TrimLeft(kBlanks, TrimRight(" \t\r", value));
    if (key == "Password") policy.passwordHash = value;
    if (key == "ShutdownCommand") policy.shutdownCommand = value;
  }
  // No password means no policy, and refusal stays empty.
  if (policy.passwordHash.empty()) return std::nullopt;
  return policy;
}

void ApplySecurePolicy(const SecurePolicy& policy, Settings& settings, SecureModeState& secure) {
  settings.passwordHash = policy.passwordHash;
  secure.policyShutdownCommand = policy.shutdownCommand;
  secure.policy = true;
}

}  // namespace qx
