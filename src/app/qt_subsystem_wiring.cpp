#include "app/qt_subsystem_wiring.h"

#include "archiver/qt_archiver_details.h"
#include "launch/launch_hooks.h"
#include "launch/qt_launch_hooks.h"
#include "platform/qt_desktop.h"
#include "viewer/viewer_record.h"
#include "viewer/viewer_window.h"

namespace qx {

void WireSubsystems(QtDesktop& desktop) {
  InstallQtLaunchHooks(desktop);
  InstallQtArchiverDetails(desktop);
  // The viewer window belongs to the desktop whoever asked for it.
  TheLaunchHooks().openBuiltInViewer = [&desktop](WindowId, const std::string& path, bool edit) {
    OpenViewerWindow(desktop, path, edit ? unsigned(kViewerEdit) : 0u);
  };
}

}  // namespace qx
