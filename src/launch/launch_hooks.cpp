/*
 * Holds the one process-wide LaunchHooks, created empty on first use.
 */
#include "launch/launch_hooks.h"

namespace qx {

LaunchHooks& TheLaunchHooks() {
  static LaunchHooks hooks;
  return hooks;
}

}  // namespace qx
