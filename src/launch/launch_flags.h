#pragma once
// Launch options, the flag word of a program start, and the default execution
// level of the master window.
#include "frame/settings.h"

namespace qx {

// Full screen, maximised and minimised exclude each other; none means the default.
struct LaunchFlags {
  bool fullScreen = false;
  bool maximized = false;
  bool minimized = false;
  bool keep = false;  // the session stays open after its program ends

  bool operator==(const LaunchFlags&) const = default;
};

// The flag word handed to Execute: the way of running in the low 4 bits, the
// window kind and session options above.
namespace ExecFlags {
inline constexpr int kWait = 1;      // run directly and wait for the end
inline constexpr int kNoWait = 2;    // run directly without waiting
inline constexpr int kDetached = 3;  // run directly as a detached background process
inline constexpr int kSession = 4;   // a session of its own
inline constexpr int kKeep = 5;      // a session that stays open after its program ends
inline constexpr int kWayMask = 0x0f;
inline constexpr int kWindowed = 0x10;  // clear: full screen
inline constexpr int kMaximized = 0x20;
inline constexpr int kMinimized = 0x40;
inline constexpr int kBackground = 0x200;
inline constexpr int kRelated = 0x400;  // a child session whose end is awaited and reported
inline constexpr int kWindowedSession = kSession | kWindowed;  // 20
}  // namespace ExecFlags

int ExecFlagsFrom(const LaunchFlags& launch);

// The defaults of the profile (fdFS, fdMAX, fdMIN, fdKEEP).
LaunchFlags DefaultLaunchFlags(const Settings& settings);

// The set the next start from a master window uses; the Program Inputs dialog
// edits it and the Associate dialog starts from it. Start-up sets it to the
// profile's defaults.
LaunchFlags& CurrentLaunchFlags();

enum class ExecLevel { Now, WithArgs, WithOptions };

// ExecNow, else ExecWith, else ExecOpts.
ExecLevel ExecLevelOf(const Settings& settings);

}  // namespace qx
