/*
 * Exercises ExecuteCommand, which starts a ShellCommand and reports refusals as message boxes on a
 * scripted desktop. The flags choose waiting, not waiting, detaching, a windowed or related
 * session, or keeping the terminal open. Each test writes small shell scripts into a sandbox that
 * record their arguments, working directory or parent pid in a file, and reads that file back to
 * see what really ran. The scripts write under a temporary name and then rename, so a poll never
 * reads half a record. The desktop double collects boxes, posted messages and quit requests, which
 * the tests compare along with the return codes.
 */
#include "launch/execute.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "launch/launch_fixtures.h"
#include "platform/shell_command.h"
#include "support/scripted_desktop.h"
#include "support/wait_until.h"

namespace qx {
namespace {

using test::RecordingScript;
using test::Sandbox;
using test::ScriptedDesktop;
using test::WaitForRecord;
namespace fs = std::filesystem;

// Owner window passed to every call; the refusal boxes must carry it, and a related session posts
// its end notice to it.
constexpr WindowId kOwner = 0x1234;

// Builds the command from text as a user would type it, so ShellCommand's own rules split the
// words rather than addWord.
ShellCommand Typed(const std::string& text) { return ShellCommand::FromUser(text); }

// Each test gets a fresh sandbox and desktop; record is the file the recording scripts fill, and
// its absence means the program never ran.
class ExecuteTest : public ::testing::Test {
 protected:
  Sandbox box;
  ScriptedDesktop desktop;
  fs::path record = box.dir.path() / "record";
};

// Names that must reach a program as one argument, unchanged.
const std::vector<std::string> kAwkwardNames = {
    "a b;c.txt", "it's \"quoted\"", "$(touch pwned)", "line\nbreak", "-rf", "`id` & | > <"};

TEST_F(ExecuteTest, DirectRunWaitsAndHandsQuotedArgumentsOverIntact) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  // Program plus addWord passes each name as a word of its own, so neither splitting nor quoting
  // can alter it.
  ShellCommand command = ShellCommand::Program(script.string());
  for (const std::string& name : kAwkwardNames) command.addWord(name);
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, command), 0);
  // Waited: the record is there as soon as Execute returns.
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(WaitForRecord(record), kAwkwardNames);
  // No pwned file means the $(touch pwned) name reached the script as text and no shell ran it.
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ExecuteTest, DirectRunsWithoutWaitingStartTheProgram) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  // Neither way waits, so the record is polled; removing it first keeps the second round from
  // seeing the first round's file.
  for (int way : {ExecFlags::kNoWait, ExecFlags::kDetached}) {
    fs::remove(record);
    EXPECT_EQ(ExecuteCommand(desktop, way, kOwner, Typed(script.string() + " one")), 0);
    EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{"one"});
  }
  // A bare name such as true is found and run with no box shown.
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, Typed("true")), 0);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ExecuteTest, EmptyCommandStartsTheUsersShell) {
  const fs::path shell = RecordingScript(box.dir, "myshell", record);
  box.env.set("OS2_SHELL", shell.string());
  // Text of only spaces holds no program, so the shell named by OS2_SHELL starts instead; the
  // empty record shows it got no arguments.
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, Typed("  ")), 0);
  EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{});
}

// Programs that cannot start give their message and start nothing.
TEST_F(ExecuteTest, DirectRunRefusalsNameTheCause) {
  // Each case pairs a typed command with the exact box text and the errno value returned: a
  // missing name, a directory, a script never made executable, a shared library and the
  // ForeignExecutable file. The missing name is caught before any spawn; the others quote
  // posix_spawn's error with the path.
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
      {dir, "posix_spawn failed: Permission denied \"" + dir + "\"", EACCES},
      {plain.string(), "posix_spawn failed: Permission denied \"" + plain.string() + "\"",
       EACCES},
      {library, "posix_spawn failed: Exec format error \"" + library + "\"", ENOEXEC},
      {foreign, "posix_spawn failed: Exec format error \"" + foreign + "\"", ENOEXEC},
  };
  for (const Case& c : cases) {
    // Cleared per case so each command must raise exactly one box, with an Enter button, a warning
    // icon and the caller's owner.
    desktop.boxes.clear();
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, Typed(c.command)), c.code)
        << c.command;
    ASSERT_EQ(desktop.boxes.size(), 1u) << c.command;
    EXPECT_EQ(desktop.boxes[0].text, c.message);
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Enter);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
    EXPECT_EQ(desktop.boxes[0].owner, kOwner);
  }
  // The plain script would have created ran; its absence shows no refused command ran anything.
  EXPECT_FALSE(fs::exists(box.dir.path() / "ran"));
}

TEST_F(ExecuteTest, OverlongCommandIsRefusedNotCut) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  // 20000 bytes of argument is past the limit: the call returns -1 with one box naming the limit,
  // and the script does not run on a shortened line.
  const ShellCommand command = Typed(script.string() + " " + std::string(20000, 'x'));
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, command), -1);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_NE(desktop.boxes[0].text.find("at most 10751 bytes"), std::string::npos);
  EXPECT_FALSE(fs::exists(record));
  // The longest command that fits still runs.
  const ShellCommand fits = Typed(
      script.string() + " " + std::string(kCommandBufferBytes - 2 - script.string().size(), 'y'));
  // The line above is the script, one space and kCommandBufferBytes - 2 - script bytes of y, so
  // kCommandBufferBytes - 1 bytes in all; it runs and returns 0.
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner, fits), 0);
  EXPECT_TRUE(fs::exists(record));
}

TEST_F(ExecuteTest, SessionRefusesLibrariesAndForeignPrograms) {
  // A windowed session checks the program's type first; the library and the foreign file both give
  // -1 and a Cancel box with the same text, unlike a direct run's posix_spawn messages.
  for (const fs::path& program :
       {test::CopyOfSharedLibrary(box.dir), test::ForeignExecutable(box.dir)}) {
    desktop.boxes.clear();
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWindowedSession, kOwner,
                             ShellCommand::Program(program.string())),
              -1);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "This is not a directly executable type.");
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  }
}

// One box for one failure: the start would only say again what the type
// query said.
TEST_F(ExecuteTest, SessionOfAMissingProgramReportsTheTypeQueryOnly) {
  // The type query's ENOENT is returned; the one box uses an information icon and quotes only the
  // program word, not its argument.
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWindowedSession, kOwner, Typed("no-such-prog a")),
            ENOENT);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "\"no-such-prog\" can't be executed.\n\nProgram-type query error: No such file or "
            "directory");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Information);
}

// The program runs in the command's directory and is found from there; QX's
// own current directory stays as it was.
TEST_F(ExecuteTest, CommandRunsInItsOwnDirectory) {
  // tool writes pwd into the record and is found as ./tool only when the start runs in the
  // command's directory, here a name containing a space.
  const fs::path where = box.dir.path() / "other dir";
  const fs::path tool = box.dir.write(
      "other dir/tool", "#!/bin/sh\npwd > \"" + record.string() + ".part\"\nmv \"" +
                            record.string() + ".part\" \"" + record.string() + "\"\n");
  test::MakeExecutable(tool);
  // A stand-in terminal that runs its command in its own place.
  const fs::path terminal = box.dir.write(
      "term", "#!/bin/sh\nwhile [ \"$1\" != -e ]; do shift; done; shift\nexec \"$@\"\n");
  test::MakeExecutable(terminal);
  box.env.set("TERMINAL", terminal.string());
  for (int flags : {int{ExecFlags::kWait}, int{ExecFlags::kWindowedSession}}) {
    fs::remove(record);
    EXPECT_EQ(ExecuteCommand(desktop, flags, kOwner, Typed("./tool"), where.string()), 0);
    ASSERT_TRUE(WaitForRecord(record));
    EXPECT_EQ(test::ReadFile(record), where.string() + "\n");
  }
  // The process's own current directory must still be the sandbox after both starts.
  EXPECT_EQ(fs::current_path(), box.dir.path());
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ExecuteTest, ADirectoryThatCannotBeEnteredStopsTheCommandFirst) {
  const fs::path script = RecordingScript(box.dir, "rec", record);
  const std::string file = box.dir.write("a file", "").string();
  // A missing path and a regular file both fail the switch; the call returns -1 with a Cancel box
  // and the script never starts.
  for (const std::string& dir : {(box.dir.path() / "gone").string(), file}) {
    desktop.boxes.clear();
    EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWait, kOwner,
                             ShellCommand::Program(script.string()), dir),
              -1);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Can't switch to directory \"" + dir + "\".");
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  }
  EXPECT_FALSE(fs::exists(record));
}

TEST_F(ExecuteTest, RelatedSessionReturnsAfterItsEndAndTellsTheOwner) {
  QX_NEED_TERMINAL(box.env);
  const fs::path script = RecordingScript(box.dir, "rec", record);
  // kRelated makes the call return only after the session ends, so the record can be checked at
  // once, and then post UM_SESSIONENDED to the owner.
  const int related = ExecFlags::kWindowedSession | ExecFlags::kRelated;
  EXPECT_EQ(ExecuteCommand(desktop, related, kOwner,
                           ShellCommand::Program(script.string()).addWord("a b")),
            0);
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(WaitForRecord(record), std::vector<std::string>{"a b"});
  const std::vector<std::pair<WindowId, int>> told = {{kOwner, UM_SESSIONENDED}};
  EXPECT_EQ(desktop.messages, told);

  fs::remove(record);
  // With kDesktopWindow as owner the session still runs, but nothing is posted, so messages holds
  // only the first notice.
  EXPECT_EQ(ExecuteCommand(desktop, related, kDesktopWindow, ShellCommand::Program(script.string())),
            0);
  EXPECT_TRUE(fs::exists(record));
  EXPECT_EQ(desktop.messages, told);  // nothing posted to the desktop
  EXPECT_TRUE(desktop.boxes.empty());
}

// With keep the terminal outlives its program: the wait for the related
// session only ends when the test stops it.
TEST_F(ExecuteTest, KeptSessionStaysOpenAfterItsProgramEnds) {
  QX_NEED_TERMINAL(box.env);
  // $PPID is the process that started the script, the shell that keeps the terminal open after the
  // script ends.
  const fs::path script =
      box.dir.write("keeper", "#!/bin/sh\necho $PPID > \"" + record.string() +
                                  ".pid\"\n"
                                  "mv \"" +
                                  record.string() + ".pid\" \"" + record.string() + "\"\n");
  test::MakeExecutable(script);
  desktop.quitAfterPumps = 12;  // 3 s of 250 ms polls
  const int keep = ExecFlags::kKeep | ExecFlags::kWindowed | ExecFlags::kRelated;
  // The related wait would not end while the terminal stays; the desktop's quit after its pumps
  // ends it, counted once in quitRequests.
  EXPECT_EQ(ExecuteCommand(desktop, keep, kOwner, ShellCommand::Program(script.string())), 0);
  ASSERT_TRUE(fs::exists(record));
  EXPECT_EQ(desktop.quitRequests, 1);
  // The shell that keeps the terminal open is still there; end it.
  const pid_t keeper = std::stoi(test::ReadFile(record));
  // Signal 0 only checks that the pid exists; SIGKILL then ends the shell so it does not outlive
  // the test.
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
  // kill -TERM $$ ends the script by its own SIGTERM, which the note reports as signal 15.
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
    // Removed each round because WaitForRecord only waits for the file to appear.
    fs::remove(screen);
    EXPECT_EQ(
        ExecuteCommand(desktop, ExecFlags::kKeep | ExecFlags::kWindowed, kOwner, Typed(c.command)),
        0);
    ASSERT_TRUE(WaitForRecord(screen)) << c.command;
    EXPECT_NE(test::ReadFile(screen).find(c.shown), std::string::npos) << test::ReadFile(screen);
  }
  EXPECT_TRUE(desktop.boxes.empty());
}

// The parent of the first process running `exe`, waiting for one to appear.
std::optional<pid_t> ParentOfProcessRunning(const std::string& exe) {
  // Polls /proc for up to 5 s. For a numeric entry whose exe link equals exe, stat begins with
  // pid, name, state and parent pid, so two skips reach the state and the next field is the
  // parent. The process found gets SIGTERM so the test leaves nothing running; nullopt means none
  // appeared in time.
  std::optional<pid_t> parent;
  test::WaitUntil([&] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      // On error read_symlink gives an empty path, which never equals exe, so unreadable entries
      // are passed over.
      if (fs::read_symlink(entry.path() / "exe", ec) != fs::path(exe)) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string skip, state;
      pid_t ppid = 0;
      stat >> skip >> skip >> state >> ppid;
      kill(std::stoi(pid), SIGTERM);
      parent = ppid;
      return true;
    }
    return false;
  }, std::chrono::seconds(5));
  return parent;
}

TEST_F(ExecuteTest, WindowProgramStartsDirectlyWithoutATerminal) {
  QX_NEED_TERMINAL(box.env);
  // QX_TEST_GUI must name a window program; an unset variable fails the test.
  const char* gui = std::getenv("QX_TEST_GUI");
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(ExecuteCommand(desktop, ExecFlags::kWindowedSession, kOwner, Typed(gui)), 0);
  // A parent equal to this test process shows a direct spawn, not one through a terminal;
  // canonical makes the path comparable with the resolved exe link.
  EXPECT_EQ(ParentOfProcessRunning(fs::canonical(gui).string()), getpid());
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
