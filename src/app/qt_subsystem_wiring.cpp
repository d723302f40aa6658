#include "app/qt_subsystem_wiring.h"

namespace qx {

SubsystemWiring::SubsystemWiring(Desktop& desktop)
    : later_(desktop, launch_),
      launch_(desktop, later_),
      details_(desktop),
      doors_{desktop, launch_, later_, details_} {}

}  // namespace qx
