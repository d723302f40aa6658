#include "app/qt_subsystem_wiring.h"

#include "frame/frame_state.h"

namespace qx {

SubsystemWiring::SubsystemWiring(Desktop& desktop)
    : later_(desktop, launch_),
      launch_(desktop, later_),
      details_(desktop),
      fileOps_(desktop, TheFrame().settings),
      doors_{{desktop, launch_, later_, details_, fileOps_}} {}

}  // namespace qx
