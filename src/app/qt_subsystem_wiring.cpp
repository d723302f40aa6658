/*
 * Builds each subsystem once and packs them into the MasterDoors handed to the windows. features_
 * and launch_ each hold a reference to the other.
 */
#include "app/qt_subsystem_wiring.h"

#include "frame/frame_state.h"

namespace qx {

SubsystemWiring::SubsystemWiring(Desktop& desktop)
    : features_(desktop, launch_),
      launch_(desktop, features_),
      details_(desktop),
      fileOps_(desktop, TheFrame().settings),
      doors_{{desktop, launch_, features_, details_, fileOps_}} {}

}  // namespace qx
