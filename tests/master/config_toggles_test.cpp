/*
 * Tests for the configuration toggles, for saving, restoring and first saving the profile, and for
 * when Escape asks or ends. The fixture opens QX.INI in a temporary directory. `flip` builds a
 * fresh ConfigContext for each call from the desktop, settings, profile, whether the archivers are
 * loaded and the working launch flags. `stored` reads a key's raw text, and `reloaded` loads a
 * fresh Settings from the profile, so a test can compare the in-memory settings with what was
 * written.
 */
#include "master/config_toggles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "master/end_command.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

class ConfigTogglesTest : public ::testing::Test {
 protected:
  // Each test gets its own newly opened profile at `path`, so keys written by one test never reach
  // another.
  void SetUp() override { ASSERT_TRUE(profile.open(path)); }

  ToggleOutcome flip(Toggle toggle, bool archivers = true) {
    // A new context on each call lets a test change the archivers argument or `working` between
    // flips.
    ConfigContext context{desktop, 1, settings, profile, archivers, working};
    return FlipToggle(context, toggle);
  }
  std::optional<std::string> stored(const std::string& key) {
    // The "<absent>" default tells a missing key from one stored as an empty string.
    return profile.readText(key, "<absent>", std::string::npos);
  }
  Settings reloaded() {
    Settings fresh;
    // A separate Settings shows only what the profile really holds.
    LoadSettings(fresh, profile, desktop);
    return fresh;
  }

  test::TempDir dir;
  std::string path = dir.str() + "/QX.INI";
  Profile profile;
  test::ScriptedDesktop desktop;
  Settings settings;
  LaunchFlags working;
};

// Each toggle flips its own setting and, under AutoSave, writes that key.
TEST_F(ConfigTogglesTest, EveryToggleFlipsAndAutoSavesItsKey) {
  struct Case {
    Toggle toggle;
    const char* key;
    // A pointer to member lets one loop read and compare any of the boolean settings.
    bool Settings::*field;
  };
  const Case cases[] = {
      {Toggle::ArcsOnly, "ArcsOnly", &Settings::archivesOnly},
      {Toggle::ExesOnly, "ExesOnly", &Settings::executablesOnly},
      {Toggle::Hidden, "Hidden", &Settings::showHidden},
      {Toggle::System, "System", &Settings::showSystem},
      {Toggle::ViewerMode, "ViewerMode", &Settings::viewerMode},
      {Toggle::EditMode, "EditMode", &Settings::editMode},
      {Toggle::Follow, "Follow", &Settings::extractFollows},
      {Toggle::Minimize, "Minimize", &Settings::startMinimized},
      {Toggle::ConfirmConvert, "ConfirmConvert", &Settings::confirmConvert},
      {Toggle::ConvertKeepOld, "ConvertKeepOld", &Settings::keepConvertedArchive},
      {Toggle::ConfirmView, "ConfirmView", &Settings::confirmView},
      {Toggle::ConfirmDelete, "ConfirmDelete", &Settings::confirmDelete},
      {Toggle::ExitDammit, "ExitDammit", &Settings::dontConfirmExit},
      {Toggle::Descending, "Descending", &Settings::descendingSort},
      {Toggle::SmallFont, "SmallFont", &Settings::smallFont},
      {Toggle::Foreground, "Foreground", &Settings::useForeground},
      {Toggle::Extended, "Extended", &Settings::extendedSelection},
      {Toggle::UseAny, "UseAny", &Settings::useAnyArchiver},
      {Toggle::ShowInfo, "ShowInfo", &Settings::showFileInfo},
      {Toggle::DeleteForGood, "DeleteForGood", &Settings::deleteForGood},
  };
  settings.autoSave = true;
  for (const Case& c : cases) {
    const bool before = settings.*c.field;
    EXPECT_TRUE(flip(c.toggle).flipped) << c.key;
    EXPECT_EQ(settings.*c.field, !before) << c.key;
    // With AutoSave on, the key holds the new value: a setting that was false is stored as "1".
    EXPECT_EQ(stored(c.key), before ? "0" : "1") << c.key;
  }
  // SaveTrees is stored as a number and read back with readNumber, unlike the switches above.
  flip(Toggle::SaveTrees);
  EXPECT_EQ(settings.saveTrees, 0);
  EXPECT_EQ(profile.readNumber("SaveTrees"), 0);
  flip(Toggle::SaveTrees);
  EXPECT_EQ(profile.readNumber("SaveTrees"), 1);
}

TEST_F(ConfigTogglesTest, FurtherEffectsOfTheListToggles) {
  EXPECT_TRUE(flip(Toggle::ArcsOnly).refreshLists);
  EXPECT_TRUE(flip(Toggle::ExesOnly).refreshLists);
  EXPECT_TRUE(flip(Toggle::Hidden).rescan);
  EXPECT_TRUE(flip(Toggle::System).rescan);
  EXPECT_TRUE(flip(Toggle::ShowInfo).applyFonts);
  EXPECT_TRUE(flip(Toggle::SmallFont).applyFonts);
  const ToggleOutcome none = flip(Toggle::ConfirmView);
  // A toggle with no further effect must leave all four outcome flags false.
  EXPECT_FALSE(none.refreshLists || none.rescan || none.applyFonts || none.launcherChanged);
}

TEST_F(ConfigTogglesTest, ArchiveTogglesNeedTheArchivers) {
  // With launcher mode already on, leaving it is refused as well as entering the archive modes.
  settings.launcherMode = true;  // forced on at creation without archivers
  for (Toggle toggle : {Toggle::ArcsOnly, Toggle::Launcher, Toggle::ViewerMode}) {
    const Settings before = settings;
    EXPECT_FALSE(flip(toggle, false).flipped);
    // The whole Settings compares equal, so a refused toggle changes nothing at all.
    EXPECT_EQ(settings, before);
  }
  ASSERT_EQ(desktop.boxes.size(), 3u);
  EXPECT_EQ(desktop.boxes[0].text, "ARCHIVER.BB2 wasn't loaded.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(desktop.tones.size(), 3u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  // The executables filter does not depend on the archivers and still flips.
  EXPECT_TRUE(flip(Toggle::ExesOnly, false).flipped);
}

TEST_F(ConfigTogglesTest, LauncherModeAndTheExecutablesFilter) {
  settings.autoSave = true;
  // With the archives filter on, entering launcher mode lists programs too.
  settings.archivesOnly = true;
  settings.executablesOnly = false;
  // Entering launcher mode with the archives filter on turns on the executables filter too, and
  // all three keys are written under AutoSave.
  ToggleOutcome out = flip(Toggle::Launcher);
  EXPECT_TRUE(out.launcherChanged && out.refreshLists);
  EXPECT_TRUE(settings.launcherMode && settings.executablesOnly);
  EXPECT_EQ(stored("Launcher"), "1");
  EXPECT_EQ(stored("ExesOnly"), "1");
  EXPECT_EQ(stored("ArcsOnly"), "1");
  // Leaving it changes no filter.
  out = flip(Toggle::Launcher);
  EXPECT_FALSE(settings.launcherMode);
  EXPECT_TRUE(settings.executablesOnly);
  EXPECT_FALSE(out.refreshLists);
  // Without the archives filter, entering it switches the executables filter off.
  settings.archivesOnly = false;
  // Launcher mode is off again after the previous flip, so this flip enters it once more.
  out = flip(Toggle::Launcher);
  EXPECT_FALSE(settings.executablesOnly);
  EXPECT_TRUE(out.refreshLists);
  EXPECT_EQ(stored("ExesOnly"), "0");
}

TEST_F(ConfigTogglesTest, ExecLevelsAreAGroupThatMayBeAllOff) {
  flip(Toggle::ExecNow);
  EXPECT_TRUE(settings.runImmediately);
  EXPECT_FALSE(settings.runWithArguments || settings.runWithOptions);
  flip(Toggle::ExecNow);
  EXPECT_FALSE(settings.runImmediately || settings.runWithArguments || settings.runWithOptions);
  // With all three exec levels off, the level taken is WithOptions.
  EXPECT_EQ(ExecLevelOf(settings), ExecLevel::WithOptions);
  flip(Toggle::ExecWith);
  EXPECT_EQ(ExecLevelOf(settings), ExecLevel::WithArgs);

  // Switching options off makes the last start's options the defaults.
  settings.autoSave = true;
  // Turning options on clears the arguments level that the ExecWith flip had set.
  flip(Toggle::ExecOpts);
  EXPECT_TRUE(settings.runWithOptions && !settings.runWithArguments);
  // These stand for the options chosen at the last start; its second and fourth fields reach
  // launchMaximized and launchKeepOpen below.
  working = {false, true, false, true};
  flip(Toggle::ExecOpts);
  EXPECT_FALSE(settings.runWithOptions);
  EXPECT_TRUE(settings.launchMaximized && settings.launchKeepOpen && !settings.launchFullScreen &&
              !settings.launchMinimized);
  EXPECT_EQ(stored("fdMAX"), "1");
  EXPECT_EQ(stored("fdKEEP"), "1");
  EXPECT_EQ(stored("ExecOpts"), "0");
  // Under AutoSave both level keys are written as "0", and the adopted options are written as
  // fdMAX and fdKEEP.
  EXPECT_EQ(stored("ExecWith"), "0");
}

// Without AutoSave a toggle lasts until Save Everything; Restore defaults
// brings back what the profile holds. AutoSave on is written at once, off not.
TEST_F(ConfigTogglesTest, AutoSaveSaveEverythingAndRestoreDefaults) {
  profile.writeSwitch("Hidden", false);
  flip(Toggle::Hidden);
  EXPECT_TRUE(settings.showHidden);
  // Without AutoSave the flip stays in memory and the profile keeps "0".
  EXPECT_EQ(stored("Hidden"), "0");
  RestoreDefaults(settings, profile, desktop);
  EXPECT_FALSE(settings.showHidden);

  flip(Toggle::Hidden);
  ASSERT_TRUE(SaveEverything(settings, profile, desktop, 1));
  EXPECT_EQ(stored("Hidden"), "1");
  settings.showHidden = false;
  RestoreDefaults(settings, profile, desktop);
  EXPECT_TRUE(settings.showHidden);

  flip(Toggle::AutoSave);
  // Turning AutoSave on writes its own key at once.
  EXPECT_EQ(stored("AutoSave"), "1");
  flip(Toggle::ConfirmDelete);
  // While AutoSave is on, ConfirmDelete is written at once; the "0" shows that it was on before
  // the flip.
  EXPECT_EQ(stored("ConfirmDelete"), "0");
  flip(Toggle::AutoSave);
  EXPECT_FALSE(settings.autoSave);
  // Turning AutoSave off is not written, so the profile still says "1".
  EXPECT_EQ(stored("AutoSave"), "1");
}

// A profile that cannot be written (its directory gone, a full disk) is said,
// with the system's reason, never passed over.
TEST_F(ConfigTogglesTest, SaveEverythingThatFailsSaysSo) {
  test::TempDir elsewhere;
  const std::string gone = elsewhere.str() + "/gone/QX.INI";
  elsewhere.write("gone/QX.INI", "[QX]\n");
  Profile lost;
  ASSERT_TRUE(lost.open(gone));
  // The directory is removed after opening, so the save fails with the system's reason.
  std::filesystem::remove_all(elsewhere.path() / "gone");
  EXPECT_FALSE(SaveEverything(settings, lost, desktop, 1));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Can't write \"" + gone +
                                       "\": No such file or directory; the settings were not "
                                       "saved.");
}

TEST_F(ConfigTogglesTest, SaveEverythingWritesEverySettingAndReadsBackEqual) {
  settings.viewer = "less";
  settings.targetPath = "/tmp/target dir";
  settings.fileMask = "*.c;*.h";
  settings.showHidden = settings.executablesOnly = settings.launchKeepOpen = true;
  settings.confirmDelete = settings.archivesOnly = false;
  settings.editorSaveInterval = 26;
  settings.editorFontHeight = 12345678;
  settings.masks[0] = "*.zip";
  settings.masks[7] = "/*.o;*";
  settings.macros[3] = "xdg-open %s";
  ASSERT_TRUE(SaveEverything(settings, profile, desktop, 1));
  EXPECT_EQ(reloaded(), settings);
  // The editor's save interval is stored under the key SaveTimer.
  EXPECT_EQ(stored("SaveTimer"), "26");
  EXPECT_EQ(stored("Mask#7"), "/*.o;*");

  // An emptied slot loses its key.
  settings.masks[7].reset();
  ASSERT_TRUE(SaveEverything(settings, profile, desktop, 1));
  EXPECT_EQ(stored("Mask#7"), "<absent>");
  EXPECT_EQ(reloaded(), settings);
}

// The first session's choices reach a new profile at the end; a profile
// saved before keeps what it holds.
TEST_F(ConfigTogglesTest, ANewProfileIsSavedAtTheEndAndAnOldOneLeftAlone) {
  settings.showHidden = true;
  // The first save writes the session's choices, and AutoSave as "0".
  ASSERT_TRUE(SaveNewProfile(settings, profile, desktop, 1));
  EXPECT_EQ(stored("Hidden"), "1");
  EXPECT_EQ(stored("AutoSave"), "0");
  settings.showHidden = false;
  // The profile has been saved once, so the changed setting is not written and "1" remains.
  ASSERT_TRUE(SaveNewProfile(settings, profile, desktop, 1));
  EXPECT_EQ(stored("Hidden"), "1");
}

TEST(EndCommand, EscapeAsksOnlyWhenItEndsQxAndExitIsConfirmed) {
  Settings settings;
  EXPECT_TRUE(EscapeAsks(settings, true));
  // The second argument says whether Escape ends QX; in a clone it only closes, so nothing is
  // asked.
  EXPECT_FALSE(EscapeAsks(settings, false));  // a clone only closes
  settings.dontConfirmExit = true;
  EXPECT_FALSE(EscapeAsks(settings, true));
}

TEST(EndCommand, EscapeEndsButInLauncherModeAndTheShellsMainWindow) {
  struct Case {
    bool launcher, mainWindow, shell, ends;
  };
  // Escape ends QX unless launcher mode is on, or the window is both the main window and the
  // shell's.
  const Case cases[] = {
      {false, false, false, true},  {false, true, false, true},  {false, false, true, true},
      {false, true, true, false},   {true, false, false, false}, {true, true, false, false},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.launcherMode = c.launcher;
    EXPECT_EQ(EscapeEnds(settings, c.mainWindow, c.shell), c.ends)
        << c.launcher << c.mainWindow << c.shell;
  }
}

}  // namespace
}  // namespace qx
