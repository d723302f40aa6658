#include "master/config_toggles.h"

#include <gtest/gtest.h>

#include "master/end_command.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

class ConfigTogglesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(profile.open(path)); }

  ToggleOutcome flip(Toggle toggle, bool archivers = true) {
    ConfigContext context{desktop, 1, settings, profile, archivers, working};
    return FlipToggle(context, toggle);
  }
  std::optional<std::string> stored(const std::string& key) {
    return profile.readText(key, "<absent>", std::string::npos);
  }
  Settings reloaded() {
    Settings fresh;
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
    bool Settings::*field;
  };
  const Case cases[] = {
      {Toggle::ArcsOnly, "ArcsOnly", &Settings::ArcsOnly},
      {Toggle::ExesOnly, "ExesOnly", &Settings::ExesOnly},
      {Toggle::Hidden, "Hidden", &Settings::Hidden},
      {Toggle::System, "System", &Settings::System},
      {Toggle::ViewerMode, "ViewerMode", &Settings::ViewerMode},
      {Toggle::EditMode, "EditMode", &Settings::EditMode},
      {Toggle::Follow, "Follow", &Settings::Follow},
      {Toggle::Minimize, "Minimize", &Settings::Minimize},
      {Toggle::ConfirmConvert, "ConfirmConvert", &Settings::ConfirmConvert},
      {Toggle::ConfirmView, "ConfirmView", &Settings::ConfirmView},
      {Toggle::ConfirmDelete, "ConfirmDelete", &Settings::ConfirmDelete},
      {Toggle::ExitDammit, "ExitDammit", &Settings::ExitDammit},
      {Toggle::Descending, "Descending", &Settings::Descending},
      {Toggle::SmallFont, "SmallFont", &Settings::SmallFont},
      {Toggle::Foreground, "Foreground", &Settings::Foreground},
      {Toggle::Extended, "Extended", &Settings::Extended},
      {Toggle::UseAny, "UseAny", &Settings::UseAny},
      {Toggle::ShowInfo, "ShowInfo", &Settings::ShowInfo},
  };
  settings.AutoSave = true;
  for (const Case& c : cases) {
    const bool before = settings.*c.field;
    EXPECT_TRUE(flip(c.toggle).flipped) << c.key;
    EXPECT_EQ(settings.*c.field, !before) << c.key;
    EXPECT_EQ(stored(c.key), before ? "0" : "1") << c.key;
  }
  flip(Toggle::SaveTrees);
  EXPECT_EQ(settings.SaveTrees, 0);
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
  EXPECT_FALSE(none.refreshLists || none.rescan || none.applyFonts || none.launcherChanged);
}

TEST_F(ConfigTogglesTest, ArchiveTogglesNeedTheArchivers) {
  settings.Launcher = true;  // forced on at creation without archivers
  for (Toggle toggle : {Toggle::ArcsOnly, Toggle::Launcher, Toggle::ViewerMode}) {
    const Settings before = settings;
    EXPECT_FALSE(flip(toggle, false).flipped);
    EXPECT_EQ(settings, before);
  }
  ASSERT_EQ(desktop.boxes.size(), 3u);
  EXPECT_EQ(desktop.boxes[0].text, "ARCHIVER.BB2 wasn't loaded.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(desktop.tones.size(), 3u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  EXPECT_TRUE(flip(Toggle::ExesOnly, false).flipped);
}

TEST_F(ConfigTogglesTest, LauncherModeAndTheExecutablesFilter) {
  settings.AutoSave = true;
  // With the archives filter on, entering launcher mode lists programs too.
  settings.ArcsOnly = true;
  settings.ExesOnly = false;
  ToggleOutcome out = flip(Toggle::Launcher);
  EXPECT_TRUE(out.launcherChanged && out.refreshLists);
  EXPECT_TRUE(settings.Launcher && settings.ExesOnly);
  EXPECT_EQ(stored("Launcher"), "1");
  EXPECT_EQ(stored("ExesOnly"), "1");
  EXPECT_EQ(stored("ArcsOnly"), "1");
  // Leaving it changes no filter.
  out = flip(Toggle::Launcher);
  EXPECT_FALSE(settings.Launcher);
  EXPECT_TRUE(settings.ExesOnly);
  EXPECT_FALSE(out.refreshLists);
  // Without the archives filter, entering it switches the executables filter off.
  settings.ArcsOnly = false;
  out = flip(Toggle::Launcher);
  EXPECT_FALSE(settings.ExesOnly);
  EXPECT_TRUE(out.refreshLists);
  EXPECT_EQ(stored("ExesOnly"), "0");
}

TEST_F(ConfigTogglesTest, ExecLevelsAreAGroupThatMayBeAllOff) {
  flip(Toggle::ExecNow);
  EXPECT_TRUE(settings.ExecNow);
  EXPECT_FALSE(settings.ExecWith || settings.ExecOpts);
  flip(Toggle::ExecNow);
  EXPECT_FALSE(settings.ExecNow || settings.ExecWith || settings.ExecOpts);
  EXPECT_EQ(ExecLevelOf(settings), ExecLevel::WithOptions);
  flip(Toggle::ExecWith);
  EXPECT_EQ(ExecLevelOf(settings), ExecLevel::WithArgs);

  // Switching options off makes the last start's options the defaults.
  settings.AutoSave = true;
  flip(Toggle::ExecOpts);
  EXPECT_TRUE(settings.ExecOpts && !settings.ExecWith);
  working = {false, true, false, true};
  flip(Toggle::ExecOpts);
  EXPECT_FALSE(settings.ExecOpts);
  EXPECT_TRUE(settings.fdMAX && settings.fdKEEP && !settings.fdFS && !settings.fdMIN);
  EXPECT_EQ(stored("fdMAX"), "1");
  EXPECT_EQ(stored("fdKEEP"), "1");
  EXPECT_EQ(stored("ExecOpts"), "0");
  EXPECT_EQ(stored("ExecWith"), "0");
}

// Without AutoSave a toggle lasts until Save Everything; Restore defaults
// brings back what the profile holds. AutoSave on is written at once, off not.
TEST_F(ConfigTogglesTest, AutoSaveSaveEverythingAndRestoreDefaults) {
  profile.writeSwitch("Hidden", false);
  flip(Toggle::Hidden);
  EXPECT_TRUE(settings.Hidden);
  EXPECT_EQ(stored("Hidden"), "0");
  RestoreDefaults(settings, profile, desktop);
  EXPECT_FALSE(settings.Hidden);

  flip(Toggle::Hidden);
  ASSERT_TRUE(SaveEverything(settings, profile, desktop));
  EXPECT_EQ(stored("Hidden"), "1");
  settings.Hidden = false;
  RestoreDefaults(settings, profile, desktop);
  EXPECT_TRUE(settings.Hidden);

  flip(Toggle::AutoSave);
  EXPECT_EQ(stored("AutoSave"), "1");
  flip(Toggle::ConfirmDelete);
  EXPECT_EQ(stored("ConfirmDelete"), "0");
  flip(Toggle::AutoSave);
  EXPECT_FALSE(settings.AutoSave);
  EXPECT_EQ(stored("AutoSave"), "1");
}

TEST_F(ConfigTogglesTest, SaveEverythingWritesEverySettingAndReadsBackEqual) {
  settings.Reader = "less";
  settings.TargetPath = "/tmp/target dir";
  settings.FileMask = "*.c;*.h";
  settings.Hidden = settings.ExesOnly = settings.fdKEEP = true;
  settings.ConfirmDelete = settings.ArcsOnly = false;
  settings.SaveTimer = 26;
  settings.MLEmaxbase = 12345678;
  settings.Mask[0] = "*.zip";
  settings.Mask[7] = "/*.o;*";
  settings.Macro[3] = "xdg-open %s";
  ASSERT_TRUE(SaveEverything(settings, profile, desktop));
  EXPECT_EQ(reloaded(), settings);
  EXPECT_EQ(stored("SaveTimer"), "26");
  EXPECT_EQ(stored("Mask#7"), "/*.o;*");

  // An emptied slot loses its key.
  settings.Mask[7].reset();
  ASSERT_TRUE(SaveEverything(settings, profile, desktop));
  EXPECT_EQ(stored("Mask#7"), "<absent>");
  EXPECT_EQ(reloaded(), settings);
}

TEST(EndCommand, EscapeEndsButInLauncherModeAndTheShellsMainWindow) {
  struct Case {
    bool launcher, mainWindow, shell, ends;
  };
  const Case cases[] = {
      {false, false, false, true},  {false, true, false, true},  {false, false, true, true},
      {false, true, true, false},   {true, false, false, false}, {true, true, false, false},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.Launcher = c.launcher;
    EXPECT_EQ(EscapeEnds(settings, c.mainWindow, c.shell), c.ends)
        << c.launcher << c.mainWindow << c.shell;
  }
}

}  // namespace
}  // namespace qx
