/*
 * Turns the directory a command should run in into an absolute path, or warns the user and gives
 * nothing when it cannot be used.
 */
#include "launch/command_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include "frame/message_catalogue.h"
#include "launch/program_check.h"

namespace qx {

std::optional<std::string> CommandDirectory(Desktop& desktop, WindowId owner,
                                            const std::string& dir) {
  const std::string absolute = AbsoluteName(dir);
  struct stat st;
  // Needs a non-empty name that is a directory with search permission.
  if (!dir.empty() && stat(absolute.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      access(absolute.c_str(), X_OK) == 0)
    return absolute;
  Tell(desktop, owner, msg::kCantSwitchDir, dir);
  return std::nullopt;
}

}  // namespace qx
