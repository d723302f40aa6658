#pragma once
// The one set of doors the program's windows are handed: the window side of
// starting programs with the built-in viewer, the features reached through the
// wiring (grep, the Group Manager, and those not built yet), the Archiver
// Details dialog that listings offer when an entry fails, and the file
// operations' dialogs.
#include "app/qt_launch_windows.h"
#include "app/qt_window_features.h"
#include "archiver/qt_archiver_details.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "master/master_doors.h"

namespace qx {

class SubsystemWiring {
 public:
  explicit SubsystemWiring(Desktop& desktop);
  SubsystemWiring(const SubsystemWiring&) = delete;
  SubsystemWiring& operator=(const SubsystemWiring&) = delete;

  const MasterDoors& doors() const { return doors_; }
  void attachGroupWindows(GroupWindowsDoor& groups) { features_.attachGroupWindows(groups); }

 private:
  QtWindowFeatures features_;
  QtLaunchWindows launch_;
  DialogArchiverDetails details_;
  QtFileOpDialogs fileOps_;
  MasterDoors doors_;
};

}  // namespace qx
