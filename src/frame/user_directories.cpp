#include "frame/user_directories.h"

#include <cstdlib>

namespace qx {

namespace {

std::string QxDirectoryIn(const char* variable, const char* fallbackBelowHome) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/qx";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + fallbackBelowHome + "/qx";
}

}  // namespace

std::string UserConfigDirectory() { return QxDirectoryIn("XDG_CONFIG_HOME", "/.config"); }

std::string UserCacheDirectory() { return QxDirectoryIn("XDG_CACHE_HOME", "/.cache"); }

std::string UserStateDirectory() { return QxDirectoryIn("XDG_STATE_HOME", "/.local/state"); }

}  // namespace qx
