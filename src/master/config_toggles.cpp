/*
 * Drives every toggle from one table, kRows, indexed by the Toggle's number. Each row names the
 * profile key, the Settings field it flips, whether archivers must be loaded, and which follow-up
 * work the window must do. FlipToggle refuses the rows needing archivers while none are loaded.
 * Otherwise it flips the field and copies the row's follow-up flags into the outcome. Launcher and
 * the three exec levels then adjust related fields, and the changed keys are saved under AutoSave.
 * The file also reloads all settings and writes them all in one profile batch.
 */
#include "master/config_toggles.h"

#include <cerrno>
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
    {Toggle::ArcsOnly, "ArcsOnly", &Settings::archivesOnly, true, true, false, false},
    {Toggle::ExesOnly, "ExesOnly", &Settings::executablesOnly, false, true, false, false},
    {Toggle::Hidden, "Hidden", &Settings::showHidden, false, false, true, false},
    {Toggle::System, "System", &Settings::showSystem, false, false, true, false},
    {Toggle::Launcher, "Launcher", &Settings::launcherMode, true, false, false, false},
    {Toggle::ViewerMode, "ViewerMode", &Settings::viewerMode, true, false, false, false},
    {Toggle::EditMode, "EditMode", &Settings::editMode, false, false, false, false},
    {Toggle::Follow, "Follow", &Settings::extractFollows, false, false, false, false},
    {Toggle::Minimize, "Minimize", &Settings::startMinimized, false, false, false, false},
    {Toggle::ConfirmConvert, "ConfirmConvert", &Settings::confirmConvert, false, false, false, false},
    {Toggle::ConfirmView, "ConfirmView", &Settings::confirmView, false, false, false, false},
    {Toggle::ConfirmDelete, "ConfirmDelete", &Settings::confirmDelete, false, false, false, false},
    {Toggle::ExitDammit, "ExitDammit", &Settings::dontConfirmExit, false, false, false, false},
    {Toggle::ExecNow, "ExecNow", &Settings::runImmediately, false, false, false, false},
    {Toggle::ExecWith, "ExecWith", &Settings::runWithArguments, false, false, false, false},
    {Toggle::ExecOpts, "ExecOpts", &Settings::runWithOptions, false, false, false, false},
    {Toggle::Descending, "Descending", &Settings::descendingSort, false, false, false, false},
    {Toggle::SmallFont, "SmallFont", &Settings::smallFont, false, false, false, true},
    {Toggle::Foreground, "Foreground", &Settings::useForeground, false, false, false, false},
    {Toggle::Extended, "Extended", &Settings::extendedSelection, false, false, false, false},
    {Toggle::SaveTrees, "SaveTrees", nullptr, false, false, false, false},
    {Toggle::UseAny, "UseAny", &Settings::useAnyArchiver, false, false, false, false},
    {Toggle::ShowInfo, "ShowInfo", &Settings::showFileInfo, false, false, false, true},
    {Toggle::AutoSave, "AutoSave", &Settings::autoSave, false, false, false, false},
    {Toggle::ConvertKeepOld, "ConvertKeepOld", &Settings::keepConvertedArchive, false, false, false,
     false},
    {Toggle::ClassicKeys, "ClassicKeys", &Settings::classicKeys, false, false, false, false},
    {Toggle::ClassicInfo, "ClassicInfo", &Settings::classicInfoLines, false, true, false, false},
    {Toggle::SizeUnits, "SizeUnits", &Settings::sizeUnits, false, true, false, false},
    {Toggle::KeepSpecial, "KeepSpecial", &Settings::keepSpecialFiles, false, false, false, false},
    {Toggle::DeleteForGood, "DeleteForGood", &Settings::deleteForGood, false, false, false, false},
};
// Checked at compile time: a Toggle added without a row in the same place breaks the build instead
// of flipping the wrong setting.
constexpr bool RowsInToggleOrder() {
  for (int i = 0; i < kToggleCount; ++i)
    if (static_cast<int>(kRows[i].toggle) != i) return false;
  return std::size(kRows) == kToggleCount;
}
static_assert(RowsInToggleOrder(), "FlipToggle finds a toggle's row by its number");

void Save(ConfigContext& context, std::initializer_list<const char*> keys) {
  // Reads AutoSave after the flip, so turning AutoSave on writes its own key.
  if (!context.settings.autoSave) return;
  for (const char* key : keys) SaveSetting(context.settings, context.profile, key);
}

// The three exec levels are a group that may be all off: one switched on
// switches the other two off. Switching "Run w/ Options" off makes the
// options of the last start the saved defaults.
void ExecLevelFlipped(ConfigContext& context, Toggle toggle) {
  Settings& s = context.settings;
  bool* on = toggle == Toggle::ExecNow    ? &s.runImmediately
             : toggle == Toggle::ExecWith ? &s.runWithArguments
                                          : &s.runWithOptions;
  // The flip has already happened, so *on is the new state. Turning ExecWith on while ExecNow is
  // on clears all three and sets ExecWith again, leaving only ExecWith.
  if (*on) {
    s.runImmediately = s.runWithArguments = s.runWithOptions = false;
    *on = true;
  } else if (toggle == Toggle::ExecOpts) {
    s.launchFullScreen = context.working.fullScreen;
    s.launchMaximized = context.working.maximized;
    s.launchKeepOpen = context.working.keep;
    s.launchMinimized = context.working.minimized;
    Save(context, {"fdFS", "fdMAX", "fdKEEP", "fdMIN"});
  }
  Save(context, {"ExecNow", "ExecWith", "ExecOpts"});
}

// Launcher mode switches the executables filter off; entering it with the
// archives filter on then switches it on, so archives and programs are listed.
void LauncherFlipped(ConfigContext& context, ToggleOutcome& out) {
  Settings& s = context.settings;
  out.launcherChanged = true;
  const bool exesBefore = s.executablesOnly;
  // Launcher turned on with ArcsOnly and ExesOnly both on: ExesOnly is cleared and then flipped
  // back on, so refreshLists ends false. With ExesOnly off before, it ends on and refreshLists is
  // true.
  if (s.launcherMode) s.executablesOnly = false;
  Save(context, {"Launcher", "ArcsOnly", "ExesOnly"});
  if (s.launcherMode && s.archivesOnly) {
    s.executablesOnly = !s.executablesOnly;
    Save(context, {"ExesOnly"});
  }
  out.refreshLists = s.executablesOnly != exesBefore;
}

}  // namespace

ToggleOutcome FlipToggle(ConfigContext& context, Toggle toggle) {
  const ToggleRow& row = kRows[static_cast<int>(toggle)];
  Settings& s = context.settings;
  ToggleOutcome out;
  // Refusal comes before the flip, so a refused toggle leaves settings and profile untouched and
  // flipped false.
  if (row.needsArchivers && !context.archiversLoaded) {
    Sound(context.desktop, Tone::Refused);
    Tell(context.desktop, context.owner, msg::kNoArchiversLoaded);
    return out;
  }
  out.flipped = true;
  if (row.field)
    s.*row.field = !(s.*row.field);
  else
    s.saveTrees = s.saveTrees ? 0 : 1;
  out.refreshLists = row.refreshLists;
  out.rescan = row.rescan;
  out.applyFonts = row.applyFonts;
  // Launcher and the exec levels save their own groups of keys instead of the row's key alone.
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
  // Every setting is read back from the profile, so changes not saved to it are replaced.
  LoadSettings(settings, profile, desktop);
}

bool SaveEverything(const Settings& settings, Profile& profile, Desktop& desktop,
                    WindowId owner) {
  Profile::Batch batch(profile);
  // Both writes go into one batch. The && skips SaveMasks once SaveSettings fails, and commit is
  // called even when saving failed.
  const bool saved = SaveSettings(settings, profile, desktop) && SaveMasks(settings, profile);
  if (batch.commit() && saved) return true;
  Tell(desktop, owner, msg::kSettingsNotSaved, profile.path(), SystemError{errno});
  return false;
}

bool SaveNewProfile(const Settings& settings, Profile& profile, Desktop& desktop,
                    WindowId owner) {
  // A closed profile is not reported here. An AutoSave key that reads as on is taken as a sign of
  // an earlier save, and the profile is left alone.
  if (!profile.isOpen() || profile.readSwitch("AutoSave")) return true;
  return SaveEverything(settings, profile, desktop, owner);
}

}  // namespace qx
