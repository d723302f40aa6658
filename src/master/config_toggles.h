#pragma once
// The master window's toggles of the shared settings and the saving and
// reloading of all settings: what each toggle flips, what it writes at once
// under AutoSave, and what the window must do afterwards.
#include "frame/profile.h"
#include "frame/settings.h"
#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

// The items of the Toggles submenu, in its order.
enum class Toggle {
  ArcsOnly, ExesOnly, Hidden, System,
  Launcher, ViewerMode, EditMode, Follow, Minimize,
  ConfirmConvert, ConfirmView, ConfirmDelete, ExitDammit,
  ExecNow, ExecWith, ExecOpts,
  Descending, SmallFont, Foreground, Extended, SaveTrees, UseAny, ShowInfo, AutoSave,
  ConvertKeepOld, ClassicKeys, ClassicInfo, SizeUnits, KeepSpecial, DeleteForGood,
};
inline constexpr int kToggleCount = static_cast<int>(Toggle::DeleteForGood) + 1;

// What a toggle leaves the window to do.
struct ToggleOutcome {
  bool flipped = false;        // false: refused, nothing changed
  bool refreshLists = false;   // read the directory and file lists again
  bool rescan = false;         // the Rescan command
  bool applyFonts = false;     // fonts and layout again, then the lists
  bool launcherChanged = false;  // the default action's text and the icon
};

struct ConfigContext {
  Desktop& desktop;
  WindowId owner;
  Settings& settings;
  Profile& profile;
  bool archiversLoaded;
  LaunchFlags& working;  // the launch options of the last start with options
};

// Flips `toggle` with its further effects; with AutoSave on, the keys it
// changed are written at once. The archive toggles are refused (a tone and
// "ARCHIVER.BB2 wasn't loaded.") while no archivers are loaded.
ToggleOutcome FlipToggle(ConfigContext& context, Toggle toggle);

// "Restore defaults": every setting as the profile holds it.
void RestoreDefaults(Settings& settings, Profile& profile, Desktop& desktop);

// "Save Everything": every setting, the saved masks included, in one rewrite
// of the profile. False, said with the system's reason, when the profile is
// closed or could not be written (a full disk).
bool SaveEverything(const Settings& settings, Profile& profile, Desktop& desktop,
                    WindowId owner);
// At the end of QX: a profile that never had settings saved to it (a first
// start) gets them all, so the choices of a first session are not lost while
// Autosave is off. A profile saved before is left as it is.
bool SaveNewProfile(const Settings& settings, Profile& profile, Desktop& desktop,
                    WindowId owner);

}  // namespace qx
