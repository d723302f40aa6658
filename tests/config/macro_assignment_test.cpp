// What the Assign Macros dialog takes, and how the macros reach the profile.
#include "config/macro_assignment.h"

#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

// Slot n belongs to F(n/2+1): even slots are Shift and odd slots are Ctrl. For example, 23 gives
// 23/2+1 = 12 and is odd, so Ctrl+F12.
TEST(MacroAssignment, KeysOfTheSlots) {
  EXPECT_EQ(MacroKeyName(0), "Shift+F1");
  EXPECT_EQ(MacroKeyName(1), "Ctrl+F1");
  EXPECT_EQ(MacroKeyName(8), "Shift+F5");
  EXPECT_EQ(MacroKeyName(23), "Ctrl+F12");
}

// Only leading and trailing blanks and tabs are trimmed, and inner double blanks stay. A text of
// blanks alone becomes nullopt, as does a slot left empty.
TEST(MacroAssignment, OkayTrimsReplacesAndEmpties) {
  test::ScriptedDesktop desktop;
  std::array<Slot, kMacroSlots> macros;
  macros[0] = "old";
  macros[8] = "emptied";
  MacroTexts texts = MacroTextsOf(macros);
  EXPECT_EQ(texts[0], "old");
  EXPECT_EQ(texts[1], "");
  texts[0] = " \t vi %s\t ";
  texts[8] = "  \t";
  texts[23] = "echo  inner  blanks";
  ASSERT_TRUE(TakeMacros(desktop, 0, texts, macros));
  EXPECT_EQ(macros[0], "vi %s");
  EXPECT_EQ(macros[8], std::nullopt);
  EXPECT_EQ(macros[23], "echo  inner  blanks");
  EXPECT_EQ(macros[1], std::nullopt);
  EXPECT_TRUE(desktop.boxes.empty());
}

// Slot 2 is exactly kMacroTextBytes long once trimmed, so length is measured after trimming. Slot
// 5's one extra byte refuses the whole set: slot 2 is not taken and slot 5 keeps "kept". Slot 5 is
// 5/2+1 = 3 and odd, hence Ctrl+F3.
TEST(MacroAssignment, ATextTooLongForTheProfileIsRefusedNotCut) {
  test::ScriptedDesktop desktop;
  std::array<Slot, kMacroSlots> macros;
  macros[5] = "kept";
  MacroTexts texts = MacroTextsOf(macros);
  texts[2] = "  " + std::string(kMacroTextBytes, 'x') + "  ";  // fits once trimmed
  texts[5] = std::string(kMacroTextBytes + 1, 'y');
  EXPECT_FALSE(TakeMacros(desktop, 0, texts, macros));
  EXPECT_EQ(macros[5], "kept");
  EXPECT_EQ(macros[2], std::nullopt);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The entry for Ctrl+F3 is too long: it holds 1024 bytes, and at most 1023 fit.");
}

// An emptied macro stays empty after the settings are saved and read again,
// unless every slot is empty, when the defaults return.
TEST(MacroAssignment, AnEmptiedSlotLeavesTheProfile) {
  test::Sandbox box;
  box.env.set("DPATH", box.dir.str());
  test::ScriptedDesktop desktop;
  Profile profile;
  ASSERT_TRUE(OpenProfile(profile));
  Settings settings;
  ApplyStartupDefaults(settings);
  settings.macros[8] = "to be emptied";
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  ASSERT_TRUE(profile.readText("Macro#8", "", 1024).value() == "to be emptied");

  MacroTexts texts = MacroTextsOf(settings.macros);
  texts[8].clear();
  ASSERT_TRUE(TakeMacros(desktop, 0, texts, settings.macros));
  // TakeMacros changes only the settings in memory; the profile changes at SaveSettings.
  EXPECT_EQ(profile.readText("Macro#8", "", 1024).value(), "to be emptied");  // not yet
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  EXPECT_EQ(test::ReadFile(profile.path()).find("Macro#8"), std::string::npos);

  Settings restarted;
  LoadSettings(restarted, profile, desktop);
  ApplyStartupDefaults(restarted);
  EXPECT_EQ(restarted.macros, settings.macros);

  // Empty texts clear all 24 slots, which is the case where loading brings the defaults back.
  ASSERT_TRUE(TakeMacros(desktop, 0, MacroTexts{}, settings.macros));
  ASSERT_TRUE(SaveSettings(settings, profile, desktop));
  Settings allEmpty;
  LoadSettings(allEmpty, profile, desktop);
  ApplyStartupDefaults(allEmpty);
  Settings defaults;
  ApplyStartupDefaults(defaults);
  EXPECT_EQ(allEmpty.macros, defaults.macros);
}

}  // namespace
}  // namespace qx
