/*
 * Checks qx start-up in two layers. First come the argument rules ApplyCommandLineRules and
 * ApplyPasswordRule on plain vectors and Settings. Then RunQx runs end to end against a
 * ScriptedDesktop that records message boxes and a FakeWindows that records each window call.
 * RunQxTest gives every test a sandbox with its own DPATH, a fixed PATH and default frame
 * settings, and writes QX.INI there before calling RunQx. InstanceGuard claims made during or
 * after a run show whether RunQx holds or releases the single-instance claim, and one test
 * receives hand-offs from a concurrent RunQx to see which arguments a later start passes on.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>

#include "archiver/archivers.h"
#include "frame/frame_state.h"
#include "frame/password_hash.h"
#include "platform/instance_guard.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineRules, WindowAloneMakesQxTheShell) {
  struct Case {
    Args arguments;
    bool shell;
    Args after;
  };
  // Only a lone WINDOW, in any letter case, sets shell mode. That also turns on noArchiverWarning
  // and launcherMode, and the argument becomes one empty string rather than being removed. WINDOW
  // followed by more arguments, WINDOWS, or no arguments changes nothing.
  for (const Case& c : {Case{{"WINDOW"}, true, {""}}, Case{{"window"}, true, {""}},
                        Case{{"WINDOW", "x"}, false, {"WINDOW", "x"}},
                        Case{{"WINDOWS"}, false, {"WINDOWS"}}, Case{{}, false, {}}}) {
    Settings settings;
    bool shell = false;
    Args arguments = c.arguments;
    ApplyCommandLineRules(arguments, settings, shell);
    EXPECT_EQ(shell, c.shell);
    EXPECT_EQ(settings.noArchiverWarning, c.shell);
    EXPECT_EQ(settings.launcherMode, c.shell);
    EXPECT_EQ(arguments, c.after);
  }
}

TEST(CommandLineRules, PasswordOpensTheMasterWindowAnythingElseSecureMode) {
  // MakePasswordHash returns an optional. value() requires that the hash was made.
  const std::string hash = MakePasswordHash("Secret").value();
  struct Case {
    Args arguments;
    bool secure;
    bool noWarn;
    Args after;
  };
  // "Secret" given first unlocks, is removed and turns off the archiver warning. The match is
  // case-sensitive, so "secret" stays locked. No arguments also stay locked. WINDOW still sets
  // noWarn and is blanked by the shell rule but stays secure.
  for (const Case& c : {Case{{"Secret", "a.zip"}, false, true, {"a.zip"}},
                        Case{{"secret"}, true, false, {"secret"}},
                        Case{{"other"}, true, false, {"other"}}, Case{{}, true, false, {}},
                        Case{{"WINDOW"}, true, true, {""}}}) {
    Settings settings;
    settings.passwordHash = hash;
    bool shell = false;
    Args arguments = c.arguments;
    ApplyCommandLineRules(arguments, settings, shell);
    // The streamed size only labels a failing case.
    EXPECT_EQ(settings.noArchiverWarning, c.noWarn) << c.arguments.size();
    EXPECT_EQ(ApplyPasswordRule(arguments, settings), c.secure);
    EXPECT_EQ(arguments, c.after);
    // Dropped for this run only: a later save writes the password empty.
    EXPECT_EQ(settings.passwordHash.empty(), !c.secure);
  }

  // With no password hash set, ApplyPasswordRule returns false and leaves the arguments untouched.
  Settings none;
  Args arguments = {"x"};
  EXPECT_FALSE(ApplyPasswordRule(arguments, none));
  EXPECT_EQ(arguments, Args{"x"});
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// The window side of start-up, recorded; the message loop runs a probe.
struct FakeWindows : StartupWindows {
  // Records the arguments and the number of setups opened so far. masterFails makes it return id
  // 0, which RunQx reports as a window creation failure.
  WindowId createMasterWindow(const std::vector<std::string>& arguments) override {
    masterArguments = arguments;
    setupsBeforeFirstWindow = programSetups;
    // The master window gets id 1 and the group manager id 2, so destroyed shows which window was
    // torn down.
    return masterFails ? 0 : 1;
  }
  void openProgramSetup() override { ++programSetups; }
  WindowId createGroupManager() override {
    groupManager = true;
    // Either window kind stores programSetups, so setupsBeforeFirstWindow shows whether program
    // setup opened before the window.
    setupsBeforeFirstWindow = programSetups;
    return 2;
  }
  void runAutostart(WindowId owner) override { autostartOwner = owner; }
  void acceptHandOffs(int listeningSocket, WindowId) override { socket = listeningSocket; }
  // The probe runs where the real loop would, so it sees RunQx's state while the windows are up.
  void runMessageLoop() override {
    if (duringLoop) duringLoop();
  }
  void destroyWindow(WindowId window) override { destroyed.push_back(window); }
  // Each call counts as one password dialog and returns the scripted answer.
  std::optional<std::string> askPassword() override {
    ++passwordDialogs;
    return dialogAnswer;
  }

  bool masterFails = false;
  int passwordDialogs = 0;
  std::optional<std::string> dialogAnswer;
  std::function<void()> duringLoop;
  std::vector<std::string> masterArguments;
  bool groupManager = false;
  int programSetups = 0;
  int setupsBeforeFirstWindow = -1;
  // socket stays -1 until acceptHandOffs is called with the listening socket.
  int socket = -1;
  WindowId autostartOwner = 0;
  std::vector<WindowId> destroyed;
};

class RunQxTest : public ::testing::Test {
 protected:
  test::Sandbox sandbox;
  test::ScriptedDesktop desktop;
  FakeWindows windows;

  // DPATH points into the sandbox, so QX.INI and ARCHIVER.BB2 are read from there. PATH is fixed
  // so results do not depend on the caller's PATH. TheFrame's settings are process-wide, so they
  // are reset for each test.
  void SetUp() override {
    sandbox.env.set("DPATH", sandbox.dir.str() + "/dpath");
    sandbox.env.set("PATH", "/usr/bin:/bin");
    TheFrame().settings = Settings();
  }
  // This is the per-display work directory under the sandbox cache, which RunQx is expected to
  // create and remove.
  std::filesystem::path workDir() const {
    return sandbox.dir.path() / "cache/qx" / DisplayKey() / "Z$";
  }
  void writeProfile(const std::string& lines) {
    // Every profile starts with the [QX] section header, and the given lines follow it.
    sandbox.dir.write("dpath/QX.INI", "[QX]\n" + lines);
  }
};

TEST_F(RunQxTest, OrdinaryStartRunsTheMasterWindowAndCleansUp) {
  // A one-entry archiver file, so archivers load and no warning box appears.
  sandbox.dir.write("dpath/ARCHIVER.BB2",
                    "; archivers\nZIP\nzip\n0\nunzip -v --\n\n\n\n\n\n\nPK\\3\\4\n--\n--\n0\n-1\n1\n2\n3\n");
  writeProfile("");
  bool workDirDuringLoop = false;
  // While the loop runs, the work directory exists and a second guard sees the instance as
  // Running.
  windows.duringLoop = [&] {
    workDirDuringLoop = std::filesystem::is_directory(workDir());
    InstanceGuard later;
    EXPECT_EQ(later.claim(), InstanceGuard::Claim::Running);
  };
  sandbox.dir.write("a.zip", "x");
  EXPECT_EQ(RunQx(desktop, windows, {"a.zip", "b"}), 0);

  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(windows.masterArguments, (std::vector<std::string>{"a.zip", "b"}));
  EXPECT_TRUE(TheFrame().StartedWithFile);
  EXPECT_GE(windows.socket, 0);
  EXPECT_TRUE(workDirDuringLoop);
  EXPECT_FALSE(std::filesystem::exists(workDir()));
  EXPECT_EQ(windows.destroyed, std::vector<WindowId>{1});
  // With an empty profile, RunQx fills in the default masks and macros.
  EXPECT_EQ(TheFrame().settings.masks[0], "*");
  EXPECT_EQ(TheFrame().settings.macros[3], "xdg-open %s");
  // After RunQx returns the claim is released, so a fresh guard claims First again.
  InstanceGuard after;
  EXPECT_EQ(after.claim(), InstanceGuard::Claim::First);
}

// Without ARCHIVER.BB2 on any path there is one Enter-only information box and archivers stay
// unloaded, yet RunQx still returns 0. NoWarn=1 in the profile suppresses the box.
TEST_F(RunQxTest, MissingArchiverFileIsToldUnlessNoWarn) {
  EXPECT_EQ(RunQx(desktop, windows, {}), 0);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Can't find ARCHIVER.BB2 archive control file on PATH, DPATH or XPATH.\n\n"
            "Archive viewing disabled.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Enter);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Information);
  EXPECT_FALSE(TheArchivers().archiversLoaded);

  writeProfile("NoWarn=1\n");
  desktop.boxes.clear();
  EXPECT_EQ(RunQx(desktop, windows, {}), 0);
  EXPECT_TRUE(desktop.boxes.empty());
}

// A password with no arguments runs the group manager instead of the master window, and no
// instance claim is held then. Given first, the password opens the master window with the
// remaining arguments and clears the hash in memory.
TEST_F(RunQxTest, PasswordWithoutArgumentStartsSecureGroupModeWithoutGuard) {
  writeProfile("NoWarn=1\nPassword=" + MakePasswordHash("pw").value() + "\n");
  windows.duringLoop = [&] {
    InstanceGuard further;
    EXPECT_EQ(further.claim(), InstanceGuard::Claim::First);
  };
  EXPECT_EQ(RunQx(desktop, windows, {}), 0);
  EXPECT_TRUE(windows.groupManager);
  EXPECT_TRUE(windows.masterArguments.empty());

  windows.groupManager = false;
  windows.duringLoop = nullptr;
  EXPECT_EQ(RunQx(desktop, windows, {"pw", "x.zip"}), 0);
  EXPECT_FALSE(windows.groupManager);
  EXPECT_EQ(windows.masterArguments, std::vector<std::string>{"x.zip"});
  EXPECT_TRUE(TheFrame().settings.passwordHash.empty());
}

// "qx --unlock": the password read before the windows (the terminal, the pipe
// of a QX started from secure group mode) or asked in the dialog counts as the
// first argument; nothing is asked while no password is set.
TEST_F(RunQxTest, UnlockTakesThePasswordReadOrAskedAndNeverFromTheEnvironment) {
  const std::string withPassword = "NoWarn=1\nPassword=" + MakePasswordHash("pw").value() + "\n";
  struct Case {
    std::string profile;
    Unlock unlock;
    std::optional<std::string> dialogAnswer;
    bool secure;
    int dialogs;
  };
  // A correct typed password unlocks without a dialog, and a wrong one stays secure. With nothing
  // typed, the dialog is asked once and its answer decides. With unlock off no dialog is asked,
  // even though an answer is scripted. With no password set, nothing is asked and the master
  // window opens.
  const std::vector<Case> cases = {
      {withPassword, {true, "pw"}, std::nullopt, false, 0},
      {withPassword, {true, "wrong"}, std::nullopt, true, 0},
      {withPassword, {true, std::nullopt}, "pw", false, 1},
      {withPassword, {true, std::nullopt}, std::nullopt, true, 1},
      {withPassword, {false, std::nullopt}, "pw", true, 0},
      {"NoWarn=1\n", {true, std::nullopt}, "pw", false, 0},
  };
  // The environment holds the right password, yet the cases show it never unlocks anything.
  sandbox.env.set("QX_PASSWORD", "pw");  // the old way hands over nothing
  for (const Case& c : cases) {
    TheFrame().settings = Settings();
    // Each case gets a fresh FakeWindows so dialog counts and recorded arguments do not carry
    // over.
    windows = FakeWindows();
    windows.dialogAnswer = c.dialogAnswer;
    writeProfile(c.profile);
    EXPECT_EQ(RunQx(desktop, windows, {"x.zip"}, c.unlock), 0);
    EXPECT_EQ(windows.groupManager, c.secure) << c.profile << c.unlock.typed.value_or("-");
    EXPECT_EQ(windows.passwordDialogs, c.dialogs);
    if (!c.secure) EXPECT_EQ(windows.masterArguments, std::vector<std::string>{"x.zip"});
  }
}

// Program setup opens once, before any window, when the Reader cannot run: a missing program or a
// plain text file. No Reader, or "true" with a flag, opens none. Secure group mode skips the
// check, and unlocking with the password brings it back.
TEST_F(RunQxTest, AViewerThatCannotRunOpensProgramSetupFirst) {
  sandbox.dir.write("plain.txt", "not a program\n");
  const std::string hash = MakePasswordHash("pw").value();
  struct Case {
    std::string profile;
    std::vector<std::string> arguments;
    int setups;
  };
  const std::string plain = sandbox.dir.str() + "/plain.txt";
  for (const Case& c : {Case{"", {}, 0}, Case{"Reader=true --flag\n", {}, 0},
                        Case{"Reader=no-such-viewer %s\n", {}, 1},
                        Case{"Reader=" + plain + "\n", {}, 1},
                        // Secure group mode runs the groups alone.
                        Case{"Reader=no-such-viewer\nPassword=" + hash + "\n", {}, 0},
                        Case{"Reader=no-such-viewer\nPassword=" + hash + "\n", {"pw"}, 1}}) {
    TheFrame().settings = Settings();
    // Only programSetups is reset. setupsBeforeFirstWindow is overwritten by each window creation.
    windows.programSetups = 0;
    writeProfile("NoWarn=1\n" + c.profile);
    EXPECT_EQ(RunQx(desktop, windows, c.arguments), 0);
    EXPECT_EQ(windows.programSetups, c.setups) << c.profile;
    EXPECT_EQ(windows.setupsBeforeFirstWindow, c.setups);
  }
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(RunQxTest, FailedMasterWindowIsToldAndShutsDown) {
  writeProfile("NoWarn=1\n");
  windows.masterFails = true;
  // The single scripted answer closes the failure box, which offers only Cancel. RunQx still
  // returns 0 and releases its claim.
  desktop.answers = {Answer::Cancel};
  EXPECT_EQ(RunQx(desktop, windows, {}), 0);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Window creation failed.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  InstanceGuard after;
  EXPECT_EQ(after.claim(), InstanceGuard::Claim::First);
}

// A running instance shows an argument it cannot open: the password, given
// first, never reaches it.
TEST_F(RunQxTest, ThePasswordIsNeverHandedToTheRunningInstance) {
  writeProfile("NoWarn=1\nPassword=" + MakePasswordHash("pw").value() + "\n");
  // This guard plays the running instance: it claims, creates its endpoint and publishes, and
  // publish returns the socket hand-offs arrive on.
  InstanceGuard running;
  ASSERT_EQ(running.claim(), InstanceGuard::Claim::First);
  ASSERT_TRUE(running.createEndpoint());
  const int handOffs = running.publish();
  ASSERT_GE(handOffs, 0);
  for (const std::vector<std::string>& given :
       {std::vector<std::string>{"pw", "x.zip"}, std::vector<std::string>{"x.zip", "pw"}}) {
    // RunQx runs on another thread as the later start, so this thread can receive its hand-off.
    auto later = std::async(std::launch::async, [&] { return RunQx(desktop, windows, given); });
    std::optional<HandOff> got;
    // WaitUntil polls ReceiveHandOff until a hand-off arrives.
    ASSERT_TRUE(test::WaitUntil([&] { return (got = ReceiveHandOff(handOffs)).has_value(); }));
    EXPECT_EQ(later.get(), 0);
    // Only a leading "pw" is taken as the password and dropped. Elsewhere it is passed on like any
    // argument, and arguments arrive in reverse order.
    const std::vector<std::string> expected =
        given[0] == "pw" ? std::vector<std::string>{"x.zip"}
                         : std::vector<std::string>{"pw", "x.zip"};  // last to first
    EXPECT_EQ(got->arguments, expected);
  }
  TheFrame().instance.release();  // a later start's claim ends with its process
}

TEST_F(RunQxTest, LaterStartRefusesArgumentsTooLongToHandOver) {
  InstanceGuard running;
  ASSERT_EQ(running.claim(), InstanceGuard::Claim::First);
  // The message reports the total of one byte over the limit. RunQx returns 1 without creating the
  // master window.
  EXPECT_EQ(RunQx(desktop, windows, {std::string(kMaxHandOffBytes, 'a'), "b"}), 1);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The arguments are too long to hand over to the running QX (65537 bytes; at most "
            "65536).");
  EXPECT_TRUE(windows.masterArguments.empty());
}

}  // namespace
}  // namespace qx
