/*
 * Tests for RunFile, the call that starts what a typed or handed-over name refers to. Each test
 * makes small scripts that record the arguments they receive in `record`. It then calls RunFile
 * with a text, an exec level and a directory, and compares what WaitForRecord reads back.
 * Associations and the current launch flags are process-wide, so the fixture empties them around
 * every test. The scripted desktop's message boxes and the windows double's dialogs show what the
 * user would have been asked.
 */
#include "launch/run_file.h"

#include <gtest/gtest.h>

#include "launch/association.h"
#include "launch/launch_fixtures.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

using test::RecordingScript;
using test::Sandbox;
using test::ScriptedDesktop;
using test::WaitForRecord;
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

class RunFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_NEED_TERMINAL(box.env);
    // The association list is global; clearing it here keeps one test's associations from deciding
    // how another test's file is started.
    TheAssociations().list.clear();
  }
  void TearDown() override {
    TheAssociations().list.clear();
    // RunFile leaves its launch flags in CurrentLaunchFlags, as the levels test checks, so they
    // are reset for the next test.
    CurrentLaunchFlags() = {};
  }

  // Runs `text` from the sandbox's directory.
  RunFileResult run(const std::string& text, ExecLevel level) {
    return RunFile(desktop, windows, settings, 1, {text, level, box.dir.str()});
  }

  Settings settings;
  Sandbox box;
  ScriptedDesktop desktop;
  test::LaunchWindowsDouble windows;
  // Recording scripts write the arguments they got here; tests remove it before each run so that
  // WaitForRecord sees only that run's record.
  fs::path record = box.dir.path() / "record";
};

// The master window hands over the path of the file; the association's
// program gets it, and the folder, as single arguments whatever they hold.
TEST_F(RunFileTest, AssociationReceivesAwkwardPathsAsOneArgument) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  // "%*" becomes the file's full path and "%!" its folder, as the expected record shows, each as
  // one argument however the name is spelled.
  TheAssociations().list = {{"*.txt", script.string() + " %* %!", {}}};
  // The names hold a space and a semicolon, a quote with command substitution, a leading dash with
  // a newline, and a literal "%!", so any word splitting or shell evaluation would change the
  // record.
  for (const std::string name :
       {"a b;c.txt", "it's $(touch pwned).txt", "-n\nx.txt", "50%! off.txt"}) {
    const fs::path folder = box.dir.path() / "x";
    fs::create_directories(folder);
    const fs::path file = box.dir.write("x/" + name, "text");
    // Named in full or, as the master window names it, relative to its folder.
    for (const std::string& text : {file.string(), name}) {
      fs::remove(record);
      const RunFileRequest request{text, ExecLevel::WithOptions, folder.string()};
      EXPECT_EQ(RunFile(desktop, windows, settings, 1, request), RunFileResult::Ran);
      EXPECT_EQ(WaitForRecord(record), (Args{file.string(), folder.string()})) << text;
    }
  }
  // The "$(touch pwned)" name would have made this file had any shell evaluated it.
  EXPECT_FALSE(fs::exists(box.dir.path() / "x" / "pwned"));
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(RunFileTest, AssociationWinsOverAProgram) {
  const fs::path viewer = RecordingScript(box.dir, "viewer", record);
  const fs::path program = RecordingScript(box.dir, "prog.run", box.dir.path() / "ran");
  TheAssociations().list = {{"*.run", viewer.string(), {}}};
  EXPECT_EQ(run(program.string(), ExecLevel::Now), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), Args{program.string()});
  // The viewer gets the program's path, and the program itself never writes its own "ran" record.
  EXPECT_FALSE(fs::exists(box.dir.path() / "ran"));
}

TEST_F(RunFileTest, LevelsAddTheTypedArgumentsAndPickTheLaunchOptions) {
  const fs::path script = RecordingScript(box.dir, "my prog", record);
  settings.launchMaximized = true;
  std::string offered = "unset";
  windows.input = [&offered](std::string& text) {
    offered = text;
    text = "two 'words here'";
    return true;
  };
  // The path holds a space ("my prog") and is padded with blanks and a tab; it still runs as one
  // program, and the dialog's "two 'words here'" splits into two arguments as a shell would quote
  // them.
  EXPECT_EQ(run("  " + script.string() + "\t", ExecLevel::WithArgs), RunFileResult::Ran);
  EXPECT_EQ(offered, "");
  EXPECT_EQ(WaitForRecord(record), (Args{"two", "words here"}));
  // No dialog picked options at this level, so the flags follow the settings; its second field is
  // the one launchMaximized set.
  EXPECT_EQ(CurrentLaunchFlags(), (LaunchFlags{false, true, false, false}));

  fs::remove(record);
  // At the options level the `inputs` dialog gives both the arguments and the launch flags, and
  // those flags become current.
  windows.inputs = [](std::string& text, LaunchFlags& launch) {
    text = "-x";
    launch = {false, false, true, false};
    return true;
  };
  EXPECT_EQ(run(script.string(), ExecLevel::WithOptions), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), Args{"-x"});
  EXPECT_EQ(CurrentLaunchFlags(), (LaunchFlags{false, false, true, false}));

  fs::remove(record);
  // The immediate level opens no dialog, passes no arguments and goes back to the flags the
  // settings give.
  EXPECT_EQ(run(script.string(), ExecLevel::Now), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), Args{});
  EXPECT_EQ(CurrentLaunchFlags(), (LaunchFlags{false, true, false, false}));
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(RunFileTest, CancelledDialogsStartNothing) {
  const fs::path script = RecordingScript(box.dir, "prog", record);
  CurrentLaunchFlags() = {true, false, false, true};
  // Neither dialog is scripted here, so both end without text; nothing starts, and the flags stay
  // as they were set before.
  EXPECT_EQ(run(script.string(), ExecLevel::WithArgs), RunFileResult::Stopped);
  EXPECT_EQ(run(script.string(), ExecLevel::WithOptions), RunFileResult::Stopped);
  EXPECT_EQ(CurrentLaunchFlags(), (LaunchFlags{true, false, false, true}));
  EXPECT_FALSE(WaitForRecord(record, 1));
}

TEST_F(RunFileTest, EmptyTextStartsTheShell) {
  box.env.set("OS2_SHELL", RecordingScript(box.dir, "shell", record).string());
  // Blank text runs whatever OS2_SHELL names, with no arguments.
  EXPECT_EQ(run(" \t ", ExecLevel::Now), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), Args{});
}

// Command files run through the command processor unless they may run
// themselves with the interpreter they name.
TEST_F(RunFileTest, CommandFilesWithoutExecutePermissionRunThroughTheShell) {
  // The record is written to a side file and then renamed, so WaitForRecord never reads it half
  // written; "$0" shows which file the shell ran.
  const std::string body = "printf '%s\\0' \"$0\" \"$@\" > \"" + record.string() + ".p\"; mv \"" +
                           record.string() + ".p\" \"" + record.string() + "\"\n";
  // Neither file has its execute bit; one has an upper-case ".SH" name and the other only a
  // "#!/bin/sh" line, and both go through the command processor.
  const fs::path shellFile = box.dir.write("job.SH", body);
  const fs::path script = box.dir.write("job", "#!/bin/sh\n" + body);
  for (const fs::path& file : {shellFile, script}) {
    fs::remove(record);
    EXPECT_EQ(run(file.string() + " a", ExecLevel::Now), RunFileResult::Ran);
    EXPECT_EQ(WaitForRecord(record), (Args{file.string(), "a"})) << file;
  }
  // Named relative to the directory given, the file is taken from there.
  fs::remove(record);
  // The quoted 'b c' stays one argument, and the relative "job" is looked up in the sandbox
  // directory given in the request.
  EXPECT_EQ(run("job 'b c'", ExecLevel::Now), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), (Args{script.string(), "b c"}));

  // An executable ".sh" file naming its own interpreter gets that interpreter.
  const fs::path interpreter = RecordingScript(box.dir, "interpreter", record);
  const fs::path own = box.dir.write("own.sh", "#!" + interpreter.string() + "\n");
  test::MakeExecutable(own);
  fs::remove(record);
  // The interpreter is itself a recording script, so it records the script's path and then "a".
  EXPECT_EQ(run(own.string() + " a", ExecLevel::Now), RunFileResult::Ran);
  EXPECT_EQ(WaitForRecord(record), (Args{own.string(), "a"}));
}

// A relative name is the window's, whatever QX's current directory, and the
// program starts there.
TEST_F(RunFileTest, NamesAreTakenAndProgramsRunInTheDirectoryGiven) {
  const fs::path folder = box.dir.path() / "window";
  fs::create_directories(folder);
  test::MakeExecutable(box.dir.write("window/where", "#!/bin/sh\npwd > \"" + record.string() +
                                                         ".p\"; mv \"" + record.string() +
                                                         ".p\" \"" + record.string() + "\"\n"));
  // Had the test's current directory already been the folder, the check below would prove nothing.
  ASSERT_NE(fs::current_path(), folder);
  const RunFileRequest request{"where", ExecLevel::Now, folder.string()};
  EXPECT_EQ(RunFile(desktop, windows, settings, 1, request), RunFileResult::Ran);
  ASSERT_TRUE(WaitForRecord(record));
  // pwd prints the resolved path, so the folder is canonicalised before comparing in case the
  // sandbox lies behind a symbolic link.
  EXPECT_EQ(test::ReadFile(record), fs::canonical(folder).string() + "\n");
}

TEST_F(RunFileTest, NotAProgramIsOfferedForViewing) {
  const fs::path text = box.dir.write("notes", "just text");
  test::MakeExecutable(text);
  const std::string library = test::CopyOfSharedLibrary(box.dir).string();
  settings.confirmView = true;
  desktop.answers = {Answer::No, Answer::Yes};
  // An executable text file brings up the view question; the first answer, No, stops the run.
  EXPECT_EQ(run(text.string(), ExecLevel::Now), RunFileResult::Stopped);
  // A copied shared library is not started either; the second answer, Yes, makes RunFile return
  // ViewInstead.
  EXPECT_EQ(run(library, ExecLevel::Now), RunFileResult::ViewInstead);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "This file doesn't appear to be executable. View it?");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::YesNo);
  settings.confirmView = false;
  // With confirmView off, a name that does not exist is offered for viewing with no further box,
  // so the count stays at two.
  EXPECT_EQ(run("no-such-thing", ExecLevel::Now), RunFileResult::ViewInstead);
  EXPECT_EQ(desktop.boxes.size(), 2u);
}

}  // namespace
}  // namespace qx
