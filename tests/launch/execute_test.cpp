#include "launch/execute.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "frame/shell_quote.h"
#include "launch/launch_fixtures.h"
#include "launch/launch_hooks.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

using test::RecordingScript;
using test::Sandbox;
using test::ScriptedDesktop;
using test::WaitForRecord;
namespace fs = std::filesystem;

constexpr WindowId kOwner = 0x1234;

class ExecuteTest : public ::testing::Test {
 protected:
  void TearDown() override { TheLaunchHooks() = {}; }
  Sandbox box;
  ScriptedDesktop desktop;
  fs::path record = box.dir.path() / "record";
};

// Names that must reach a program as one argument, unchanged.
const std::vector<std::string> kAwkwardNames = {
    "a b;c.txt", "it's \"quoted\"", "$(touch pwned)", "line\nbreak", "-rf", "`id` & | > <"};

TEST_F(ExecuteTest, DirectRunWaitsAndHandsQuotedArgumentsOverIntact) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  std::string command = script.string();
  for (const std::string& name : kAwkwardNames) command += " " + ShellQuote(name);
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, command), 0);
  // Waited: the record is there as soon as Execute returns.
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(WaitForRecord(record), kAwkwardNames);
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ExecuteTest, DirectRunsWithoutWaitingStartTheProgram) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  for (int way : {ExecFlags::kNoWait, ExecFlags::kDetached}) {
    fs::remove(record);
    EXPECT_EQ(Execute(desktop, way, kOwner, "%s one", script.c_str()), 0);
    EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{"one"});
  }
  EXPECT_EQ(Execute(desktop, ExecFlags::kWait, kOwner, "true"), 0);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ExecuteTest, EmptyCommandStartsTheUsersShell) {
  const fs::path shell = RecordingScript(box.dir, "myshell", record);
  box.env.set("OS2_SHELL", shell.string());
  EXPECT_EQ(Execute(desktop, ExecFlags::kWait, kOwner, "%s", "  "), 0);
  EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{});
}

// Programs that cannot start give their message and start nothing.
TEST_F(ExecuteTest, DirectRunRefusalsNameTheCause) {
  fs::create_directory(box.dir.path() / "adir");
  const fs::path plain = box.dir.write("plain", "#!/bin/sh\ntouch ran\n");
  const std::string library = test::CopyOfSharedLibrary(box.dir).string();
  const std::string foreign = test::ForeignExecutable(box.dir).string();
  const std::string dir = (box.dir.path() / "adir").string();
  struct Case {
    std::string command;
    std::string message;
    int code;
  } cases[] = {
      {"no-such-program-here x",
       "\"no-such-program-here\" doesn't exist; can't run what's not there", ENOENT},
      {dir, "DosExecPgm failed: 13 \"" + dir + "\"", EACCES},
      {plain.string(), "DosExecPgm failed: 13 \"" + plain.string() + "\"", EACCES},
      {library, "DosExecPgm failed: 8 \"" + library + "\"", ENOEXEC},
      {foreign, "DosExecPgm failed: 8 \"" + foreign + "\"", ENOEXEC},
  };
  for (const Case& c : cases) {
    desktop.boxes.clear();
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, c.command), c.code) << c.command;
    ASSERT_EQ(desktop.boxes.size(), 1u) << c.command;
    EXPECT_EQ(desktop.boxes[0].text, c.message);
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Enter);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
    EXPECT_EQ(desktop.boxes[0].owner, kOwner);
  }
  EXPECT_FALSE(fs::exists(box.dir.path() / "ran"));
}

TEST_F(ExecuteTest, OverlongCommandIsRefusedNotCut) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  const std::string command = script.string() + " " + std::string(20000, 'x');
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, command), -1);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_NE(desktop.boxes[0].text.find("at most 10751 bytes"), std::string::npos);
  EXPECT_FALSE(fs::exists(record));
  // The longest command that fits still runs.
  const std::string fits =
      script.string() + " " + std::string(kCommandBufferBytes - 2 - script.string().size(), 'y');
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, fits), 0);
  EXPECT_TRUE(fs::exists(record));
}

TEST_F(ExecuteTest, SessionRefusesLibrariesAndForeignPrograms) {
  for (const fs::path& program :
       {test::CopyOfSharedLibrary(box.dir), test::ForeignExecutable(box.dir)}) {
    desktop.boxes.clear();
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWindowedSession, kOwner, program.string()), -1);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "This is not a directly executable type.");
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  }
}

TEST_F(ExecuteTest, SessionOfAMissingProgramReportsTheTypeQueryAndTheStart) {
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWindowedSession, kOwner, "no-such-prog a"), ENOENT);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text,
            "\"no-such-prog\" can't be executed.\r\rDosQAppType error: 2 (apptype = 0)");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Information);
  EXPECT_EQ(desktop.boxes[1].text, "DosStartSession returned error #2 \"no-such-prog\"");
}

TEST_F(ExecuteTest, RelatedSessionReturnsAfterItsEndAndTellsTheOwner) {
  QX_NEED_TERMINAL(box.env);
  std::vector<WindowId> told;
  TheLaunchHooks().postSessionEnded = [&told](WindowId owner) { told.push_back(owner); };
  const fs::path script = RecordingScript(box.dir, "rec", record);
  const int related = ExecFlags::kWindowedSession | ExecFlags::kRelated;
  EXPECT_EQ(Execute(desktop, related, kOwner, "%s %s", script.c_str(), ShellQuote("a b").c_str()),
            0);
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{"a b"});
  EXPECT_EQ(told, std::vector<WindowId>{kOwner});

  fs::remove(record);
  EXPECT_EQ(Execute(desktop, related, kDesktopWindow, "%s", script.c_str()), 0);
  EXPECT_TRUE(fs::exists(record));
  EXPECT_EQ(told.size(), 1u);  // nothing posted to the desktop
  EXPECT_TRUE(desktop.boxes.empty());
}

// With keep the terminal outlives its program: the wait for the related
// session only ends when the test stops it.
TEST_F(ExecuteTest, KeptSessionStaysOpenAfterItsProgramEnds) {
  QX_NEED_TERMINAL(box.env);
  bool quitHandedOn = false;
  TheLaunchHooks().requestQuit = [&quitHandedOn] { quitHandedOn = true; };
  const fs::path script =
      box.dir.write("keeper", "#!/bin/sh\necho $PPID > \"" + record.string() +
                                  ".pid\"\n"
                                  "mv \"" +
                                  record.string() + ".pid\" \"" + record.string() + "\"\n");
  test::MakeExecutable(script);
  desktop.quitAfterPumps = 12;  // 3 s of 250 ms polls
  const int keep = ExecFlags::kKeep | ExecFlags::kWindowed | ExecFlags::kRelated;
  EXPECT_EQ(Execute(desktop, keep, kOwner, "%s", script.c_str()), 0);
  ASSERT_TRUE(fs::exists(record));
  EXPECT_TRUE(quitHandedOn);
  // The shell that keeps the terminal open is still there; end it.
  const pid_t keeper = std::stoi(test::ReadFile(record));
  EXPECT_EQ(kill(keeper, 0), 0);
  kill(keeper, SIGKILL);
}

// A kept session says how its program ended. The terminal here is a stand-in
// that runs its command with no one at the keyboard and keeps what it shows.
TEST_F(ExecuteTest, KeptSessionSaysHowItsProgramEnded) {
  const fs::path screen = box.dir.path() / "screen";
  const fs::path terminal = box.dir.write(
      "term", "#!/bin/sh\nwhile [ \"$1\" != -e ]; do shift; done; shift\n\"$@\" </dev/null >\"" +
                  screen.string() + ".part\" 2>&1\nmv \"" + screen.string() + ".part\" \"" +
                  screen.string() + "\"\n");
  test::MakeExecutable(terminal);
  box.env.set("TERMINAL", terminal.string());
  const fs::path program = box.dir.write("prog", "#!/bin/sh\nexit \"$1\"\n");
  test::MakeExecutable(program);
  const fs::path killed = box.dir.write("killed", "#!/bin/sh\nkill -TERM $$\n");
  test::MakeExecutable(killed);
  struct Case {
    std::string command;
    std::string shown;
  } cases[] = {
      {program.string() + " 3", "QX: the program ended with exit code 3."},
      {program.string() + " 0", "QX: the program ended with exit code 0."},
      {killed.string(), "QX: the program was ended by signal 15."},
  };
  for (const Case& c : cases) {
    fs::remove(screen);
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kKeep | ExecFlags::kWindowed, kOwner, c.command),
              0);
    ASSERT_TRUE(WaitForRecord(screen)) << c.command;
    EXPECT_NE(test::ReadFile(screen).find(c.shown), std::string::npos) << test::ReadFile(screen);
  }
  EXPECT_TRUE(desktop.boxes.empty());
}

// The parent of the first process running `exe`, waiting for one to appear.
std::optional<pid_t> ParentOfProcessRunning(const std::string& exe) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      if (fs::read_symlink(entry.path() / "exe", ec) != fs::path(exe)) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string skip, state;
      pid_t ppid = 0;
      stat >> skip >> skip >> state >> ppid;
      kill(std::stoi(pid), SIGTERM);
      return ppid;
    }
    usleep(50000);
  }
  return std::nullopt;
}

TEST_F(ExecuteTest, WindowProgramStartsDirectlyWithoutATerminal) {
  QX_NEED_TERMINAL(box.env);
  const char* gui = std::getenv("QX_TEST_GUI");
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(Execute(desktop, ExecFlags::kWindowedSession, kOwner, "%s", gui), 0);
  EXPECT_EQ(ParentOfProcessRunning(fs::canonical(gui).string()), getpid());
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
