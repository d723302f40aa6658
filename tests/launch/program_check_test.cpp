/*
 * Tests of the program checks used before launching: how a command line splits into program and
 * arguments, how names are made absolute, how each kind of file is classed as runnable or not, the
 * wording of the messages, how a viewer is chosen by extension, and how a file is passed to a
 * viewer or editor. The files under test come from launch_fixtures.h: recording scripts, a copied
 * shared library and an executable built for another machine.
 */
#include "launch/program_check.h"

#include <gtest/gtest.h>

#include "launch/launch_fixtures.h"
#include "launch/viewers.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

using test::Sandbox;
using test::ScriptedDesktop;
namespace fs = std::filesystem;

TEST(SplitCommandLine, CutsTheProgramFromItsArguments) {
  struct Case {
    const char* text;
    const char* program;
    const char* arguments;
  } cases[] = {
      {"prog a b", "prog", "a b"},
      {" \tprog\t a", "prog", " a"},
      {"prog", "prog", ""},
      {"'/my dir/it'\\''s' -x 'y z'", "/my dir/it's", "-x 'y z'"},
      {"\"/opt/My App/run\" %*", "/opt/My App/run", "%*"},
      {"\"a \\\"b\\\\ \\x\"c\\ d e", "a \"b\\ \\xc d", "e"},
      {"'unclosed x", "'unclosed", "x"},
      {"\"unclosed x", "\"unclosed", "x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const CommandWords words = SplitCommandLine(c.text);
    EXPECT_EQ(words.program, c.program) << c.text;
    EXPECT_EQ(words.arguments, c.arguments) << c.text;
  }
}

// Names handed to programs are absolute, so that none reads as an option; a
// removed current directory leaves them relative to it, never to "/".
TEST(AbsoluteName, JoinsTheCurrentDirectory) {
  Sandbox box;
  const fs::path gone = box.dir.path() / "gone";
  fs::create_directory(gone);
  // Changing into a directory that is removed later shows how names behave once the current
  // directory has gone.
  fs::current_path(gone);
  // "." and ".." are folded by the text alone; no part of the path needs to exist.
  EXPECT_EQ(AbsoluteName("a/./b/../-x"), (gone / "a" / "-x").string());
  EXPECT_EQ(AbsoluteName("/a//b/../c"), "/a/c");
  fs::remove(gone);
  // Once the directory is gone, the name is prefixed with "./" and never joined to "/".
  EXPECT_EQ(AbsoluteName("-x"), "./-x");
  EXPECT_EQ(AbsoluteName("/a/b"), "/a/b");
}

TEST(CheckProgram, StatusOfEachKindOfProgram) {
  Sandbox box;
  const fs::path script = box.dir.write("my script", "#!/bin/sh\n");
  test::MakeExecutable(script);
  const fs::path noExec = box.dir.write("noexec", "#!/bin/sh\n");
  const fs::path text = box.dir.write("text", "just words\n");
  test::MakeExecutable(text);
  fs::create_directory(box.dir.path() / "adir");
  const std::string library = test::CopyOfSharedLibrary(box.dir).string();
  const std::string foreign = test::ForeignExecutable(box.dir).string();
  // QX_TEST_GUI can name a graphical program to check; without it /bin/true stands in.
  const std::string gui = std::getenv("QX_TEST_GUI") ? std::getenv("QX_TEST_GUI") : "/bin/true";
  struct Case {
    std::string command;
    int status;
  } cases[] = {
      {"", kNoCommand},
      {"   ", kNoCommand},
      {"no-such-program-anywhere", kProgramNotFound},
      {"true --help", kProgramRunnable},
      {"/bin/true", kProgramRunnable},
      {gui, kProgramRunnable},
      {"'" + script.string() + "' arg", kProgramRunnable},
      {"./noexec", kProgramNotRunnable},
      {"./text", kProgramNotRunnable},
      {"adir", kProgramNotFound},  // a bare name is looked for on PATH only
      {"./adir", kProgramNotRunnable},
      {library, kProgramNotRunnable},
      {foreign, kProgramNotRunnable},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckProgram(c.command).status, c.status) << c.command;
  // fullName is filled in even for a program that cannot run, so messages can name the resolved
  // path.
  EXPECT_EQ(CheckProgram("./noexec x").fullName, noExec.string());

  // The default action starts programs and command files, even ones that
  // may not be executed themselves.
  const fs::path shellFile = box.dir.write("job.sh", "echo\n");
  for (const fs::path& p : {script, noExec, shellFile, fs::path("/bin/true")})
    EXPECT_TRUE(StartsAsProgram(p.string())) << p;
  for (const fs::path& p : {text, box.dir.path() / "adir", fs::path(library), fs::path(foreign)})
    EXPECT_FALSE(StartsAsProgram(p.string())) << p;
}

// Each check passes 7 as the owner; "true" runs, so only the first two calls put up a box.
TEST(CheckProgram, VerboseCheckNamesTheFailure) {
  Sandbox box;
  ScriptedDesktop desktop;
  box.dir.write("noexec", "data");
  CheckProgramVerbose(desktop, 7, "nothing-like-this -a");
  CheckProgramVerbose(desktop, 7, "./noexec");
  CheckProgramVerbose(desktop, 7, "true");
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "Program \"nothing-like-this -a\" not found.");
  EXPECT_EQ(desktop.boxes[1].text,
            "\"" + (box.dir.path() / "noexec").string() + "\" doesn't appear to be executable.");
  EXPECT_EQ(desktop.boxes[1].icon, Icon::Warning);
  EXPECT_EQ(desktop.boxes[1].buttons, Buttons::Enter);
}

TEST(ViewerFor, ExtensionPicksTheViewerSetting) {
  Settings s;
  s.viewer = "reader";
  s.infViewer = "inf";
  s.metafileViewer = "meta";
  s.packetViewer = "";
  s.iconViewer = "icon";
  s.gifViewer = "";
  s.bitmapViewer = "bit";
  struct Case {
    const char* path;
    const char* viewer;
  } cases[] = {
      {"HELP.INF", "inf"},    {"a.spl", "meta"},      {"x.Pif", "meta"},
      {"mail.pkt", "reader"}, {"i.ptr", "icon"},      {"PICTURE.GIF", "reader"},
      {"p.bmp", "bit"},       {"MAKEFILE", "reader"}, {"dir.bmp/file", "reader"},
      {"a.bmpx", "reader"},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewerFor(s, c.path), c.viewer) << c.path;
}

// The windows double records each built-in viewer window opened, as a pair of the file name and an
// edit flag.
class ViewFileTest : public ::testing::Test {
 protected:
  Settings settings;
  Sandbox box;
  ScriptedDesktop desktop;
  test::LaunchWindowsDouble windows;
};

// With no external programs, View opens in the mode set by editMode and Edit always opens for
// editing.
TEST_F(ViewFileTest, BuiltInViewerGetsTheFileWithoutAViewerOrEditorProgram) {
  settings.viewer.clear();
  settings.editor.clear();
  settings.editMode = true;
  ViewFile(desktop, windows, settings, 3, "/x/a.txt");
  settings.editMode = false;
  ViewFile(desktop, windows, settings, 3, "/x/b.txt");
  EditFile(desktop, windows, settings, 3, "/x/c d.txt");
  using P = std::pair<std::string, bool>;
  EXPECT_EQ(windows.opened,
            (std::vector<P>{P{"/x/a.txt", true}, P{"/x/b.txt", false}, P{"/x/c d.txt", true}}));
}

TEST_F(ViewFileTest, ExternalViewerAndEditorReceiveTheFileAsOneArgument) {
  // This test is skipped without a display and xterm; otherwise the macro sets TERMINAL for the
  // sandbox.
  QX_NEED_TERMINAL(box.env);
  const fs::path viewed = box.dir.path() / "viewed";
  const fs::path edited = box.dir.path() / "edited";
  settings.viewer = test::RecordingScript(box.dir, "viewer", viewed).string();
  settings.editor = test::RecordingScript(box.dir, "editor", edited).string();
  // The blank and the semicolon stay inside a single argument, since the script records each
  // argument it gets separately.
  ViewFile(desktop, windows, settings, 3, "/tmp/a b;c.txt");
  EditFile(desktop, windows, settings, 3, "-x $(y)");
  EXPECT_EQ(test::WaitForRecord(viewed), std::vector<std::string>{"/tmp/a b;c.txt"});
  // A relative name goes by its absolute name, never as an option.
  EXPECT_EQ(test::WaitForRecord(edited), std::vector<std::string>{(box.dir.path() / "-x $(y)")});
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
