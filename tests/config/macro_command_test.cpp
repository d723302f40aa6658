// Function-key macros: the command line a macro makes of the window's texts,
// and its start.
#include "config/macro_command.h"

#include <gtest/gtest.h>

#include "launch/launch_fixtures.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct FormatCase {
  const char* text;
  MacroArguments arguments;
  const char* command;
};

const MacroArguments kEight = {"1", "2", "3", "4", "5", "6", "7", "8"};

class FormatMacroTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatMacroTest, MakesTheCommandLine) {
  EXPECT_EQ(FormatMacro(GetParam().text, GetParam().arguments).text(), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatMacroTest,
    ::testing::Values(
        FormatCase{"$SHELL", {}, "$SHELL"},
        FormatCase{"xdg-open %s", {"/a/A.ZIP"}, "xdg-open '/a/A.ZIP'"},
        FormatCase{"%s %s", {"/a/A.ZIP", "READ.ME  12-01-95 1024"},
                   "'/a/A.ZIP' 'READ.ME  12-01-95 1024'"},
        // Names never become shell text.
        FormatCase{"cat %s|wc", {"it's $(id);`x` a b"}, "cat 'it'\\''s $(id);`x` a b'|wc"},
        // Empty texts add nothing: with none at all the shell starts.
        FormatCase{"%s %s", {}, ""},
        FormatCase{"vi %s", {}, "vi "},
        // Past the eighth "%s" and other conversions the text stands as written.
        FormatCase{"%s%s%s%s%s%s%s%s %s", kEight, "'1''2''3''4''5''6''7''8' %s"},
        FormatCase{"date +%Y-%d %s %", {"x"}, "date +%Y-%d 'x' %"},
        FormatCase{"printf 100%% %%s %s", {"x"}, "printf 100% %s 'x'"},
        FormatCase{"%n%x%p %S", {"x"}, "%n%x%p %S"}));

TEST(RunMacroTest, StartsTheSlotWithTheWindowsTextsAsWholeArguments) {
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  const fs::path record = box.dir.path() / "record";
  const fs::path recorder = test::RecordingScript(box.dir, "rec", record);
  // A stand-in terminal that runs its command in its own place.
  const fs::path terminal = box.dir.write(
      "term", "#!/bin/sh\nwhile [ \"$1\" != -e ]; do shift; done; shift\nexec \"$@\"\n");
  test::MakeExecutable(terminal);
  box.env.set("TERMINAL", terminal.string());

  std::array<Slot, kMacroSlots> macros;
  macros[3] = recorder.string() + " %s - %s";
  EXPECT_EQ(RunMacro(desktop, macros, 3, 7, {"/a b/it's.zip", "x;y  1024"}), 0);
  EXPECT_EQ(test::WaitForRecord(record),
            (std::vector<std::string>{"/a b/it's.zip", "-", "x;y  1024"}));

  // The program may be a variable of the environment.
  fs::remove(record);
  box.env.set("QX_RECORDER", recorder.string());
  macros[0] = "$QX_RECORDER %s";
  EXPECT_EQ(RunMacro(desktop, macros, 0, 7, {"two words"}), 0);
  EXPECT_EQ(test::WaitForRecord(record), (std::vector<std::string>{"two words"}));

  // An empty slot, or none, does nothing.
  for (int slot : {2, -1, 24}) EXPECT_EQ(RunMacro(desktop, macros, slot, 7, {}), -1);
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
