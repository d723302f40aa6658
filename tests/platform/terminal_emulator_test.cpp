/*
 * Checks how the terminal program is chosen and how its argument list is built. TerminalProgram
 * takes TERMINAL from the environment first, then x-terminal-emulator when it is on PATH, and
 * otherwise xterm. TerminalCommand puts a window option (fullscreen, maximized or iconic) before
 * "-e" only for the xterm-style terminals tested here. Other terminals get just "-e" and the
 * command.
 */
#include "platform/terminal_emulator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

TEST(TerminalEmulator, ChosenFromTheEnvironmentThenThePath) {
  test::Sandbox box;
  fs::create_directory(box.dir.path() / "bin");
  // PATH holds only an empty directory, so xterm is still returned even though none can be found
  // there.
  box.env.set("PATH", (box.dir.path() / "bin").string());
  box.env.set("TERMINAL", "myterm");
  EXPECT_EQ(TerminalProgram(), "myterm");
  box.env.unset("TERMINAL");
  EXPECT_EQ(TerminalProgram(), "xterm");
  fs::create_symlink("/usr/bin/xterm", box.dir.path() / "bin" / "x-terminal-emulator");
  // Once x-terminal-emulator is on PATH, it wins over the xterm fallback.
  EXPECT_EQ(TerminalProgram(), "x-terminal-emulator");
  // The link leads to xterm, whose window options apply.
  EXPECT_EQ(TerminalCommand("x-terminal-emulator", {true, false, false}, {"p"}),
            (Argv{"x-terminal-emulator", "-fullscreen", "-e", "p"}));
}

TEST(TerminalEmulator, WindowKindsOnlyForTerminalsThatKnowThem) {
  const Argv command{"/bin/sh", "-c", "exec 'a b' -x"};
  // The second flag gives -maximized. The command's words are passed on one by one after -e,
  // without being joined.
  EXPECT_EQ(TerminalCommand("xterm", {false, true, false}, command),
            (Argv{"xterm", "-maximized", "-e", "/bin/sh", "-c", "exec 'a b' -x"}));
  // A full path to uxterm still counts as xterm-style, and the third flag gives -iconic.
  EXPECT_EQ(TerminalCommand("/usr/bin/uxterm", {false, false, true}, {"p"}),
            (Argv{"/usr/bin/uxterm", "-iconic", "-e", "p"}));
  // An unknown terminal gets no window option, even when flags are set.
  EXPECT_EQ(TerminalCommand("otherterm", {true, true, false}, {"p", "q"}),
            (Argv{"otherterm", "-e", "p", "q"}));
}

}  // namespace
}  // namespace qx
