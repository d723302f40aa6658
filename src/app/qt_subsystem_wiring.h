#pragma once
// The one set of doors the program's windows are handed: the window side of
// starting programs with the built-in viewer, the features not built yet, and
// the Archiver Details dialog that listings offer when an entry fails.
#include "app/qt_launch_windows.h"
#include "archiver/qt_archiver_details.h"
#include "contents/contents_doors.h"
#include "frame/later_features.h"

namespace qx {

class SubsystemWiring {
 public:
  explicit SubsystemWiring(Desktop& desktop);
  SubsystemWiring(const SubsystemWiring&) = delete;
  SubsystemWiring& operator=(const SubsystemWiring&) = delete;

  const ContentsDoors& doors() const { return doors_; }

 private:
  LaterFeatures later_;
  QtLaunchWindows launch_;
  DialogArchiverDetails details_;
  ContentsDoors doors_;
};

}  // namespace qx
