#pragma once
// The state the whole process shares from start-up to its end.
#include <string>
#include <vector>

#include "frame/process_mutex.h"
#include "frame/profile.h"
#include "frame/settings.h"
#include "platform/instance_guard.h"

namespace qx {

struct FrameState {
  Settings settings;
  Profile profile;
  InstanceGuard instance;

  bool RunningAsShell = false;   // started with the single argument "WINDOW"
  bool StartedWithFile = false;  // the first argument names an existing regular file

  // Kinds of desktop objects QX can create.
  std::vector<std::string> objectClasses;

  ProcessMutex ConSem;    // creation of a contents window
  ProcessMutex FileSem;   // filling a file list from the disk
  ProcessMutex PrintSem;  // one print job at a time
};

FrameState& TheFrame();

}  // namespace qx
