#pragma once
// What a contents window is handed from outside: the desktop, the window side
// of starting programs, the features not built yet, the Archiver Details
// editor that a failed listing offers, and the file operations' dialogs (the
// directory chooser and the directory tree). The program's wiring makes one set; a
// window passes it on to the windows it opens.
#include "archiver/archiver_details.h"
#include "filemgr/file_op_dialogs.h"
#include "frame/later_features.h"
#include "launch/launch_windows.h"
#include "platform/desktop.h"

namespace qx {

struct ContentsDoors {
  Desktop& desktop;
  LaunchWindows& launch;
  LaterFeatures& later;
  ArchiverDetails& details;
  FileOpDialogs& fileOps;
};

}  // namespace qx
