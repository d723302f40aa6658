/*
 * Tests for the Settings layer over Profile. LoadSettings and SaveSettings move every setting
 * between a Settings value and its profile key, SaveSetting writes one key by name, and SaveMasks
 * writes the mask slots. The frame position helpers store a fixed binary record. ProfileLocation
 * picks where QX.INI lives from DPATH and the XDG configuration directory, and OpenProfile opens
 * it there. The ScriptedDesktop records pointer changes and message boxes, so tests can check the
 * busy pointer and that no box appears.
 */
#include "frame/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/password_hash.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::ScriptedDesktop;

class SettingsTest : public ::testing::Test {
 protected:
  // Each test uses a profile inside a Sandbox, with its own directory and environment.
  void SetUp() override { ASSERT_TRUE(profile.open(path)); }

  // Returns a fresh default Settings with the file's values loaded over it.
  Settings loaded() {
    Settings settings;
    LoadSettings(settings, profile, desktop);
    return settings;
  }

  std::optional<std::string> stored(const std::string& key) const {
    // The "<absent>" fallback tells a missing key apart from an empty value.
    return profile.readText(key, "<absent>", std::string::npos);
  }

  Sandbox sandbox;
  std::string path = sandbox.dir.str() + "/QX.INI";
  Profile profile;
  ScriptedDesktop desktop;
};

TEST_F(SettingsTest, SaveSettingsWritesEveryKeyWithItsDefault) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Reader", ""}, {"Editor", ""}, {"Iconviewer", "xdg-open"}, {"Infviewer", "xdg-open"},
      {"Metaviewer", "xdg-open"}, {"Bitviewer", "xdg-open"}, {"Pktviewer", ""},
      {"Gifviewer", ""}, {"PrintCommand", "lp"}, {"FileMask", "*"}, {"TargetPath", ""},
      {"MLEfacename", "System Monospaced"},
      {"ArcsOnly", "0"}, {"ExesOnly", "0"}, {"Hidden", "0"}, {"System", "0"},
      {"Launcher", "0"}, {"ViewerMode", "0"}, {"EditMode", "0"}, {"Follow", "0"},
      {"Minimize", "0"}, {"ConfirmConvert", "1"}, {"ConvertKeepOld", "0"}, {"ConfirmView", "1"},
      {"ConfirmDelete", "1"}, {"ExitDammit", "0"}, {"ExecNow", "0"}, {"ExecWith", "0"},
      {"ExecOpts", "1"}, {"Descending", "0"}, {"SmallFont", "0"}, {"Foreground", "1"},
      {"Extended", "0"}, {"UseAny", "0"}, {"ShowInfo", "1"}, {"AutoSave", "0"},
      {"Exwdirs", "0"}, {"NoWarn", "0"}, {"fdFS", "0"}, {"fdMAX", "0"}, {"fdMIN", "0"},
      {"fdKEEP", "0"},
      {"MLEmaxbase", "16"}, {"MLEavewidth", "8"}, {"SaveTrees", "1"},
      {"SaveTimer", "0"},
  };
  // Saving a default Settings writes each listed key with its default text.
  ASSERT_TRUE(SaveSettings(Settings{}, profile, desktop));
  for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
  // No Password key is written, and no Mask# key appears.
  EXPECT_EQ(stored("Password"), "<absent>");
  EXPECT_EQ(ReadFile(path).find("Mask#"), std::string::npos);
  // The pointer turns busy for the save and back to the arrow afterwards.
  EXPECT_EQ(desktop.pointers, (std::vector<Pointer>{Pointer::Busy, Pointer::Arrow}));
}

TEST_F(SettingsTest, EveryKindRoundTripsThroughTheFile) {
  Settings settings;
  settings.viewer = "less -R";
  settings.iconViewer = "eog";
  // A mask with ';', '=', a newline and a non-ASCII character must come back unchanged.
  settings.fileMask = "*.zip;a=b;\nü";
  settings.targetPath = "/mnt/target dir";
  settings.editorFontFace = "DejaVu Sans Mono";
  // value() requires that the hash was made.
  settings.passwordHash = MakePasswordHash("opensesame").value();
  settings.archivesOnly = false;
  settings.showHidden = true;
  settings.runWithOptions = false;
  settings.launchKeepOpen = true;
  settings.editorFontHeight = -5;
  settings.editorSaveInterval = 123456;
  settings.macros[0] = "make %s";
  settings.macros[23] = "echo 'last'";
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  // The hash reaches the file through SaveSetting's Password key.
  ASSERT_TRUE(SaveSetting(settings, profile, "Password"));

  // The reloaded Settings must equal the saved one field by field.
  EXPECT_EQ(loaded(), settings);
  // Only the hash is stored, never the plain password.
  EXPECT_EQ(ReadFile(path).find("opensesame"), std::string::npos);
}

TEST_F(SettingsTest, LoadReadsSwitchesByTheirFirstCharacter) {
  profile.writeText("ArcsOnly", "01");
  profile.writeText("Hidden", "1x");
  // "Y" is not a switch's on value, so runWithOptions reads off.
  profile.writeText("ExecOpts", "Y");
  Settings settings;
  settings.confirmDelete = false;  // absent: the current value stays
  LoadSettings(settings, profile, desktop);
  EXPECT_FALSE(settings.archivesOnly);
  EXPECT_TRUE(settings.showHidden);
  EXPECT_FALSE(settings.runWithOptions);
  EXPECT_FALSE(settings.confirmDelete);
  EXPECT_EQ(desktop.pointers, (std::vector<Pointer>{Pointer::Busy, Pointer::Arrow}));
}

// Names of files and programs are refused instead: a cut one names another file.
TEST_F(SettingsTest, LongTextIsCutToItsSizeLessOneButNamesOfFilesAreRefused) {
  struct Case {
    std::string key;
    std::size_t kept;
    std::size_t (*length)(const Settings&);
  };
  // kept is each field's length after loading 3000 characters. 255, 31 and 1023 are cut lengths,
  // while 0 and 8 are refused values leaving the defaults in place; 8 is the length of "xdg-open".
  const std::vector<Case> cases = {
      {"FileMask", 255, [](const Settings& s) { return s.fileMask.size(); }},
      {"Reader", 0, [](const Settings& s) { return s.viewer.size(); }},
      {"Iconviewer", 8, [](const Settings& s) { return s.iconViewer.size(); }},
      {"TargetPath", 0, [](const Settings& s) { return s.targetPath.size(); }},
      {"MLEfacename", 31, [](const Settings& s) { return s.editorFontFace.size(); }},
      {"Mask#0", 255, [](const Settings& s) { return s.masks[0]->size(); }},
      {"Macro#0", 1023, [](const Settings& s) { return s.macros[0]->size(); }},
  };
  for (const auto& c : cases) profile.writeText(c.key, std::string(3000, 'x'));
  const Settings settings = loaded();
  for (const auto& c : cases) EXPECT_EQ(c.length(settings), c.kept) << c.key;
}

// A session opened with the password holds none in memory; saving its settings
// keeps the lock. Only the password command's own write clears it.
TEST_F(SettingsTest, PasswordHashIsReadWholeAndOnlyClearedOnPurpose) {
  const std::string hash = MakePasswordHash("twelve-chars").value();
  ASSERT_GT(hash.size(), 13u);
  profile.writeText("Password", hash);
  Settings settings = loaded();
  EXPECT_TRUE(PasswordMatches("twelve-chars", settings.passwordHash));

  settings.passwordHash.clear();  // the run was started with the password
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  // SaveSettings leaves a stored hash alone when the in-memory one is empty.
  EXPECT_EQ(stored("Password"), hash);
  EXPECT_TRUE(PasswordMatches("twelve-chars", loaded().passwordHash));

  // SaveSetting for Password writes the empty hash, which clears the lock.
  ASSERT_TRUE(SaveSetting(settings, profile, "Password"));
  EXPECT_EQ(loaded().passwordHash, "");
}

TEST_F(SettingsTest, NumbersStayWhenAbsentOrUnreadable) {
  // "1000x" and "zz000000" do not read as numbers, so their defaults 16 and 8 remain. SaveTrees
  // reads its stored 0, and the absent SaveTimer keeps 0.
  profile.writeText("MLEmaxbase", "1000x");
  profile.writeText("MLEavewidth", "zz000000");
  profile.writeNumber("SaveTrees", 0);
  const Settings settings = loaded();
  EXPECT_EQ(settings.editorFontHeight, 16);
  EXPECT_EQ(settings.editorFontAverageWidth, 8);
  EXPECT_EQ(settings.saveTrees, 0);
  EXPECT_EQ(settings.editorSaveInterval, 0);
}

TEST_F(SettingsTest, SlotsLoadSaveAndDeleteTheirKeys) {
  profile.writeText("Mask#2", "*.zip");
  profile.writeText("Mask#5", "");
  profile.writeText("Macro#4", "old macro");
  Settings settings;
  settings.masks[5] = "dropped";
  settings.masks[7] = "current";
  LoadSettings(settings, profile, desktop);
  EXPECT_EQ(settings.masks[2], "*.zip");
  EXPECT_EQ(settings.masks[5], std::nullopt);  // an empty value empties the slot
  EXPECT_EQ(settings.masks[7], "current");     // absent: the slot's own text is the default
  EXPECT_EQ(settings.macros[4], "old macro");

  settings.masks[2].reset();
  settings.masks[0] = "*";
  settings.macros[4].reset();
  settings.macros[1] = "";
  // SaveSettings removes the Macro keys of unset and empty slots but does not touch Mask keys.
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  EXPECT_EQ(stored("Macro#4"), "<absent>");
  EXPECT_EQ(stored("Macro#1"), "<absent>");
  EXPECT_EQ(stored("Mask#2"), "*.zip");  // masks wait for SaveMasks

  // SaveMasks removes the key of the now unset slot 2 and writes the slots that are set.
  ASSERT_TRUE(SaveMasks(settings, profile));
  EXPECT_EQ(stored("Mask#2"), "<absent>");
  EXPECT_EQ(stored("Mask#0"), "*");
  EXPECT_EQ(stored("Mask#7"), "current");
}

TEST_F(SettingsTest, SaveSettingWritesJustTheNamedKey) {
  Settings settings;
  settings.launchKeepOpen = true;
  settings.targetPath = "/tmp/t";
  ASSERT_TRUE(SaveSetting(settings, profile, "fdKEEP"));
  ASSERT_TRUE(SaveSetting(settings, profile, "TargetPath"));
  ASSERT_TRUE(SaveSetting(settings, profile, "SaveTimer"));
  // An unknown name returns false and writes nothing.
  EXPECT_FALSE(SaveSetting(settings, profile, "NoSuchKey"));
  // Only the three named keys are in the file, in the order they were saved.
  EXPECT_EQ(ReadFile(path), "[QX]\nfdKEEP=1\nTargetPath=/tmp/t\nSaveTimer=0\n");
}

TEST_F(SettingsTest, StartupDefaultsFillOnlyWhenEverySlotIsEmpty) {
  Settings settings;
  // With every slot empty, the first nine masks and the first five macros get the listed defaults
  // and the rest stay empty.
  ApplyStartupDefaults(settings);
  const std::vector<std::string> masks = {
      "*", "*.bak;*.old", "*.fle;*.tic", "fnews*.*", "*.dwg;*.gcd",
      "*.h;*.c;*.mak;makefile*", "/*.obj;*", "*.rc;*.dlg;*.res;*rc.h", "*.txt;*.doc"};
  const std::vector<std::string> macros = {"$SHELL", "/bin/sh", "find", "xdg-open %s", "sol"};
  for (std::size_t i = 0; i < kMaskSlots; ++i)
    EXPECT_EQ(settings.masks[i], i < masks.size() ? Slot(masks[i]) : std::nullopt) << i;
  for (std::size_t i = 0; i < kMacroSlots; ++i)
    EXPECT_EQ(settings.macros[i], i < macros.size() ? Slot(macros[i]) : std::nullopt) << i;

  // With a mask slot and a macro slot filled from the file, ApplyStartupDefaults changes nothing.
  profile.writeText("Mask#25", "*.one");
  profile.writeText("Macro#9", "one");
  Settings fromFile = loaded();
  const Settings before = fromFile;
  ApplyStartupDefaults(fromFile);
  EXPECT_EQ(fromFile, before);
}

TEST_F(SettingsTest, FramePositionSkipsMinimisedAndMaximisedUnlessAllowed) {
  struct Case {
    bool minimized, maximized;
    bool allowMaximized;
    bool written;
  };
  // A position is written only when not minimised, and a maximised one only if allowMaximized is
  // set; otherwise the key stays absent.
  const Case cases[] = {
      {false, false, false, true},  {false, true, false, false}, {false, true, true, true},
      {true, false, true, false},   {true, true, true, false},
  };
  for (const auto& c : cases) {
    // Clears the key so that a skipped write cannot be hidden by the previous round's record.
    profile.remove(kMainPosKey);
    FramePosition pos;
    pos.minimized = c.minimized;
    pos.maximized = c.maximized;
    pos.x = -20;
    pos.height = 480;
    EXPECT_EQ(WriteFramePosition(profile, kMainPosKey, pos, c.allowMaximized), c.written);
    const auto back = ReadFramePosition(profile, kMainPosKey);
    ASSERT_EQ(back.has_value(), c.written) << c.minimized << c.maximized;
    if (back) {
      EXPECT_EQ(*back, pos);
    }
  }
  // A record of the wrong length reads as no position.
  profile.writeData(GroupPositionKey("Tools 2"), "short");
  EXPECT_EQ(ReadFramePosition(profile, "TOOLS 2: POS"), std::nullopt);
}

// The stored record keeps its layout: state flags, height, width, y, x and
// four fields that stay 0; flags and fields of other writers are ignored.
TEST_F(SettingsTest, FramePositionRecordKeepsItsBytes) {
  // Laid out as the comment above says, followed by the 16 zero bytes of the four unused fields.
  const std::string stored = std::string("\x00\x08\x00\x00" "\xe0\x01\x00\x00" "\x80\x02\x00\x00"
                                         "\xec\xff\xff\xff" "\x1e\x00\x00\x00", 20) +
                             std::string(16, '\0');
  const FramePosition expected{30, -20, 640, 480, false, true};
  profile.writeData(kMainPosKey, stored);
  EXPECT_EQ(ReadFramePosition(profile, kMainPosKey), expected);
  // The position is maximised, so the write needs allowMaximized set.
  ASSERT_TRUE(WriteFramePosition(profile, kContentsPosKey, expected, true));
  // The written record equals the stored bytes exactly, so a round trip keeps the layout.
  EXPECT_EQ(profile.readData(kContentsPosKey, stored.size()), stored);

  std::string foreign = stored;
  foreign[0] = '\x0b';  // other state flags beside maximised
  // Bytes 22 and 35 lie in the trailing fields, which the reader ignores.
  foreign[22] = '\x7f';
  foreign[35] = '\xff';
  profile.writeData(kMainPosKey, foreign);
  // Only the position and the maximised state count, so the same position reads back.
  EXPECT_EQ(ReadFramePosition(profile, kMainPosKey), expected);
}

// ---- Where the profile is.

TEST(SettingsLocationTest, SearchPathThenFirstDpathDirectoryThenConfigDirectory) {
  Sandbox sandbox;
  const std::string d = sandbox.dir.str();
  struct Case {
    std::optional<std::string> dpath;
    std::optional<std::string> existing;  // a QX.INI made before the search
    std::string expected;
  };
  // With no QX.INI found, the first DPATH directory is used and its trailing slash is not doubled.
  // A QX.INI already in a later directory wins. An empty first entry, or an unset DPATH, falls
  // back to the configuration directory under d/config.
  const std::vector<Case> cases = {
      {d + "/a/b/:" + d + "/x", std::nullopt, d + "/a/b/QX.INI"},
      {d + "/a/b/:" + d + "/x", "x/QX.INI", d + "/x/QX.INI"},
      {":" + d + "/x", std::nullopt, d + "/config/qx/QX.INI"},
      {std::nullopt, std::nullopt, d + "/config/qx/QX.INI"},
  };
  for (const auto& c : cases) {
    // Each row starts without x and without the qx configuration directory.
    fs::remove_all(sandbox.dir.path() / "x");
    fs::remove_all(sandbox.dir.path() / "config" / "qx");
    if (c.dpath)
      sandbox.env.set("DPATH", *c.dpath);
    else
      sandbox.env.unset("DPATH");
    if (c.existing) sandbox.dir.write(*c.existing, "");
    EXPECT_EQ(ProfileLocation(), c.expected) << c.dpath.value_or("(unset)");
  }
  // The fallback creates the configuration directory.
  EXPECT_TRUE(fs::is_directory(sandbox.dir.path() / "config" / "qx"));

  sandbox.env.unset("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME, the directory is .config under the sandbox's home.
  EXPECT_EQ(ProfileLocation(), d + "/home/.config/qx/QX.INI");
}

TEST(SettingsLocationTest, UnopenableProfileKeepsDefaultsAndSavesNothing) {
  Sandbox sandbox;
  // A directory named QX.INI makes the profile path unopenable.
  fs::create_directories(sandbox.dir.path() / "blocked" / "QX.INI");
  sandbox.env.set("DPATH", sandbox.dir.str() + "/blocked");
  Profile profile;
  ScriptedDesktop desktop;
  EXPECT_FALSE(OpenProfile(profile));

  Settings settings;
  LoadSettings(settings, profile, desktop);
  // Loading from a closed profile leaves every default in place.
  EXPECT_EQ(settings, Settings{});
  settings.masks[0] = "*";
  EXPECT_FALSE(SaveSettings(settings, profile, desktop));
  EXPECT_FALSE(SaveMasks(settings, profile));
  EXPECT_FALSE(SaveSetting(settings, profile, "ArcsOnly"));
  EXPECT_FALSE(WriteFramePosition(profile, kMainPosKey, FramePosition{}));
  // None of the failed saves wrote into the blocked path, and no message box was shown.
  EXPECT_TRUE(fs::is_empty(sandbox.dir.path() / "blocked" / "QX.INI"));
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
