/*
 * Turns launch options into the flag word for a start, and profile settings into default options
 * and an execution level; CurrentLaunchFlags holds one process-wide LaunchFlags.
 */
#include "launch/launch_flags.h"

namespace qx {

int ExecFlagsFrom(const LaunchFlags& launch) {
  // For example, keep off, full screen off and maximized on give 4 | 0x10 | 0x20 = 0x34.
  int flags = launch.keep ? ExecFlags::kKeep : ExecFlags::kSession;
  if (!launch.fullScreen) flags |= ExecFlags::kWindowed;
  if (launch.maximized) flags |= ExecFlags::kMaximized;
  if (launch.minimized) flags |= ExecFlags::kMinimized;
  return flags;
}

LaunchFlags DefaultLaunchFlags(const Settings& settings) {
  return {settings.launchFullScreen, settings.launchMaximized, settings.launchMinimized,
          settings.launchKeepOpen};
}

LaunchFlags& CurrentLaunchFlags() {
  static LaunchFlags current;
  return current;
}

ExecLevel ExecLevelOf(const Settings& settings) {
  // The checks run in order, so runImmediately wins over runWithArguments.
  if (settings.runImmediately) return ExecLevel::Now;
  if (settings.runWithArguments) return ExecLevel::WithArgs;
  return ExecLevel::WithOptions;
}

}  // namespace qx
