#include "master/config_toggles.h"

#include <initializer_list>

#include "frame/message_catalogue.h"

namespace qx {

namespace {

struct ToggleRow {
  Toggle toggle;
  const char* key;
  bool Settings::*field;  // null for SaveTrees, a number
  bool needsArchivers;
  bool refreshLists;
  bool rescan;
  bool applyFonts;
};

constexpr ToggleRow kRows[] = {
    {Toggle::ArcsOnly, "ArcsOnly", &Settings::ArcsOnly, true, true, false, false},
    {Toggle::ExesOnly, "ExesOnly", &Settings::ExesOnly, false, true, false, false},
    {Toggle::Hidden, "Hidden", &Settings::Hidden, false, false, true, false},
    {Toggle::System, "System", &Settings::System, false, false, true, false},
    {Toggle::Launcher, "Launcher", &Settings::Launcher, true, false, false, false},
    {Toggle::ViewerMode, "ViewerMode", &Settings::ViewerMode, true, false, false, false},
    {Toggle::EditMode, "EditMode", &Settings::EditMode, false, false, false, false},
    {Toggle::Follow, "Follow", &Settings::Follow, false, false, false, false},
    {Toggle::Minimize, "Minimize", &Settings::Minimize, false, false, false, false},
    {Toggle::ConfirmConvert, "ConfirmConvert", &Settings::ConfirmConvert, false, false, false, false},
    {Toggle::ConfirmView, "ConfirmView", &Settings::ConfirmView, false, false, false, false},
    {Toggle::ConfirmDelete, "ConfirmDelete", &Settings::ConfirmDelete, false, false, false, false},
    {Toggle::ExitDammit, "ExitDammit", &Settings::ExitDammit, false, false, false, false},
    {Toggle::ExecNow, "ExecNow", &Settings::ExecNow, false, false, false, false},
    {Toggle::ExecWith, "ExecWith", &Settings::ExecWith, false, false, false, false},
    {Toggle::ExecOpts, "ExecOpts", &Settings::ExecOpts, false, false, false, false},
    {Toggle::Descending, "Descending", &Settings::Descending, false, false, false, false},
    {Toggle::SmallFont, "SmallFont", &Settings::SmallFont, false, false, false, true},
    {Toggle::Foreground, "Foreground", &Settings::Foreground, false, false, false, false},
    {Toggle::Extended, "Extended", &Settings::Extended, false, false, false, false},
    {Toggle::SaveTrees, "SaveTrees", nullptr, false, false, false, false},
    {Toggle::UseAny, "UseAny", &Settings::UseAny, false, false, false, false},
    {Toggle::ShowInfo, "ShowInfo", &Settings::ShowInfo, false, false, false, true},
    {Toggle::AutoSave, "AutoSave", &Settings::AutoSave, false, false, false, false},
};
constexpr bool RowsInToggleOrder() {
  for (int i = 0; i < kToggleCount; ++i)
    if (static_cast<int>(kRows[i].toggle) != i) return false;
  return std::size(kRows) == kToggleCount;
}
static_assert(RowsInToggleOrder(), "FlipToggle finds a toggle's row by its number");

void Save(ConfigContext& context, std::initializer_list<const char*> keys) {
  if (!context.settings.AutoSave) return;
  for (const char* key : keys) SaveSetting(context.settings, context.profile, key);
}

// The three exec levels are a group that may be all off: one switched on
// switches the other two off. Switching "Run w/ Options" off makes the
// options of the last start the saved defaults.
void ExecLevelFlipped(ConfigContext& context, Toggle toggle) {
  Settings& s = context.settings;
  bool* on = toggle == Toggle::ExecNow ? &s.ExecNow : toggle == Toggle::ExecWith ? &s.ExecWith
                                                                                 : &s.ExecOpts;
  if (*on) {
    s.ExecNow = s.ExecWith = s.ExecOpts = false;
    *on = true;
  } else if (toggle == Toggle::ExecOpts) {
    s.fdFS = context.working.fullScreen;
    s.fdMAX = context.working.maximized;
    s.fdKEEP = context.working.keep;
    s.fdMIN = context.working.minimized;
    Save(context, {"fdFS", "fdMAX", "fdKEEP", "fdMIN"});
  }
  Save(context, {"ExecNow", "ExecWith", "ExecOpts"});
}

// Launcher mode switches the executables filter off; entering it with the
// archives filter on then switches it on, so archives and programs are listed.
void LauncherFlipped(ConfigContext& context, ToggleOutcome& out) {
  Settings& s = context.settings;
  out.launcherChanged = true;
  const bool exesBefore = s.ExesOnly;
  if (s.Launcher) s.ExesOnly = false;
  Save(context, {"Launcher", "ArcsOnly", "ExesOnly"});
  if (s.Launcher && s.ArcsOnly) {
    s.ExesOnly = !s.ExesOnly;
    Save(context, {"ExesOnly"});
  }
  out.refreshLists = s.ExesOnly != exesBefore;
}

}  // namespace

ToggleOutcome FlipToggle(ConfigContext& context, Toggle toggle) {
  const ToggleRow& row = kRows[static_cast<int>(toggle)];
  Settings& s = context.settings;
  ToggleOutcome out;
  if (row.needsArchivers && !context.archiversLoaded) {
    Sound(context.desktop, Tone::Refused);
    Tell(context.desktop, context.owner, msg::kNoArchiversLoaded);
    return out;
  }
  out.flipped = true;
  if (row.field)
    s.*row.field = !(s.*row.field);
  else
    s.SaveTrees = s.SaveTrees ? 0 : 1;
  out.refreshLists = row.refreshLists;
  out.rescan = row.rescan;
  out.applyFonts = row.applyFonts;
  switch (toggle) {
    case Toggle::Launcher: LauncherFlipped(context, out); break;
    case Toggle::ExecNow: case Toggle::ExecWith: case Toggle::ExecOpts:
      ExecLevelFlipped(context, toggle);
      break;
    // AutoSave just turned off writes nothing: the profile keeps the value it had.
    default: Save(context, {row.key}); break;
  }
  return out;
}

void RestoreDefaults(Settings& settings, Profile& profile, Desktop& desktop) {
  LoadSettings(settings, profile, desktop);
}

bool SaveEverything(const Settings& settings, Profile& profile, Desktop& desktop) {
  Profile::Batch batch(profile);
  const bool saved = SaveSettings(settings, profile, desktop) && SaveMasks(settings, profile);
  return batch.commit() && saved;
}

}  // namespace qx
