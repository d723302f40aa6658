#pragma once
// What a contents window is handed from outside: the desktop, the window side
// of starting programs, the features not built yet, the Archiver Details
// editor that a failed listing offers, and the file operations' dialogs (the
// directory chooser and the directory tree). The program's wiring makes one set; a
// window passes it on to the windows it opens.
#include "archiver/archiver_details.h"
#include "filemgr/file_op_dialogs.h"
#include "frame/window_features.h"
#include "launch/launch_windows.h"
#include "platform/desktop.h"

namespace qx {

struct ContentsDoors {
  Desktop& desktop;
  LaunchWindows& launch;
  WindowFeatures& features;
  ArchiverDetails& details;
  FileOpDialogs& fileOps;
};

}  // namespace qx
