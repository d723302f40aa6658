/*
 * Picks the default action in a fixed order: no archivers, Exec; outside Launcher mode, Open; a
 * file that starts as a program, Exec. Otherwise an association is tried from the file's folder,
 * and zero from RunAssociated means Done.
 */
#include "master/default_action.h"

#include <filesystem>

#include "launch/program_check.h"
#include "launch/run_associated.h"

namespace qx {

FileAction ChooseFileAction(Desktop& desktop, WindowId owner, const std::string& fullPath,
                            const Settings& settings, bool haveArchivers) {
  if (!haveArchivers) return FileAction::Exec;
  if (!settings.launcherMode) return FileAction::Open;
  if (StartsAsProgram(fullPath)) return FileAction::Exec;
  const std::string folder = std::filesystem::path(fullPath).parent_path().string();
  if (RunAssociated(desktop, owner, fullPath, folder) == 0) return FileAction::Done;
  return FileAction::Open;
}

}  // namespace qx
