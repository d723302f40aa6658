#include "launch/launch_flags.h"

namespace qx {

int ExecFlagsFrom(const LaunchFlags& launch) {
  int flags = launch.keep ? ExecFlags::kKeep : ExecFlags::kSession;
  if (!launch.fullScreen) flags |= ExecFlags::kWindowed;
  if (launch.maximized) flags |= ExecFlags::kMaximized;
  if (launch.minimized) flags |= ExecFlags::kMinimized;
  return flags;
}

LaunchFlags DefaultLaunchFlags(const Settings& settings) {
  return {settings.fdFS, settings.fdMAX, settings.fdMIN, settings.fdKEEP};
}

LaunchFlags& CurrentLaunchFlags() {
  static LaunchFlags current;
  return current;
}

ExecLevel ExecLevelOf(const Settings& settings) {
  if (settings.ExecNow) return ExecLevel::Now;
  if (settings.ExecWith) return ExecLevel::WithArgs;
  return ExecLevel::WithOptions;
}

}  // namespace qx
