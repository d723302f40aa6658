#pragma once
// What the master window's default action does with a file it found.
#include <string>

#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

enum class FileAction {
  Exec,  // start it as a program (the Exec command at the default level)
  Done,  // an association started its program
  Open,  // open it as an archive, or view it when it is none
};

// For the existing regular file `fullPath`: without archivers it is started;
// in Launcher mode programs and command files are started, and an
// association that fits is run; anything else is opened.
FileAction ChooseFileAction(Desktop& desktop, WindowId owner, const std::string& fullPath,
                            const Settings& settings, bool haveArchivers);

}  // namespace qx
