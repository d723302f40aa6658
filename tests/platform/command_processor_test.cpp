#include "platform/command_processor.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/exit_routines.h"
#include "support/child_process.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::ScriptedDesktop;

// What the command sees of its surroundings, one case each.
TEST(CommandProcessor, RunsWithOutputInFileAndNothingElseAttached) {
  Sandbox box;
  box.env.unset("COMSPEC");
  box.env.set("LC_ALL", "POSIX");
  const struct {
    const char* command;
    const char* output;
  } cases[] = {
      {"printf 'a b\\nc\\n'; echo lost >&2", "a b\nc\n"},
      {"readlink /proc/$$/fd/0 /proc/$$/fd/2", "/dev/null\n/dev/null\n"},
      {"if read x; then echo got; else echo eof; fi", "eof\n"},
      {"(exec 3</dev/tty) 2>/dev/null && echo tty || echo none", "none\n"},
      {"[ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && echo leader", "leader\n"},
      {"env | grep '^LC_ALL='", "LC_ALL=C.UTF-8\n"},
  };
  const std::string out = box.dir.str() + "/out";
  for (const auto& c : cases) {
    ScriptedDesktop desktop;
    const CommandRun run = RunCommandProcessor(ShellCommand::FromUser(c.command), out, desktop);
    EXPECT_TRUE(run.started) << c.command;
    EXPECT_EQ(run.exitCode, 0) << c.command;
    EXPECT_FALSE(run.quitRequested) << c.command;
    EXPECT_EQ(ReadFile(out), c.output) << c.command;
  }
}

TEST(CommandProcessor, OutputFileIsTruncatedPrivateAndMayHoldAnyCharacter) {
  Sandbox box;
  const fs::path out = box.dir.write("work dir's \"Z$\"/ARCTMP.$$$", "old, longer text\n");
  ScriptedDesktop desktop;
  const CommandRun run = RunCommandProcessor(ShellCommand::FromUser("echo new; exit 3"), out.string(), desktop);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(ReadFile(out), "new\n");
  const fs::path fresh = out.parent_path() / "fresh";
  struct stat st;
  RunCommandProcessor(ShellCommand::FromUser("true"), fresh.string(), desktop);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The command runs in the directory it names; one that cannot be entered
// fails the start, and QX's own current directory never moves.
TEST(CommandProcessor, RunsInItsOwnDirectory) {
  Sandbox box;
  box.env.unset("COMSPEC");
  const fs::path dir = box.dir.path() / "a dir";
  fs::create_directories(dir);
  const std::string out = box.dir.str() + "/out";
  ScriptedDesktop desktop;
  const CommandRun run = RunCommandProcessor(ShellCommand::FromUser("pwd"), out, desktop, dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFile(out), dir.string() + "\n");
  const CommandRun missing =
      RunCommandProcessor(ShellCommand::FromUser("true"), out, desktop, (dir / "gone").string());
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(fs::current_path(), box.dir.path());
}

TEST(CommandProcessor, ComspecNamesTheProcessor) {
  Sandbox box;
  const fs::path processor = box.dir.write("proc", "#!/bin/sh\nprintf '%s|' \"$@\"\n");
  fs::permissions(processor, fs::perms::owner_exec, fs::perm_options::add);
  box.env.set("COMSPEC", processor.string());
  const std::string out = box.dir.str() + "/out";
  ScriptedDesktop desktop;
  EXPECT_TRUE(RunCommandProcessor(ShellCommand::FromUser("zip -l 'a b'"), out, desktop).started);
  EXPECT_EQ(ReadFile(out), "-c|zip -l 'a b'|");

  box.env.set("COMSPEC", box.dir.str() + "/missing");
  const CommandRun run = RunCommandProcessor(ShellCommand::FromUser("true"), out, desktop);
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.error, ENOENT);
}

// Quits once the command has printed the pid of its background child.
class QuitOnOutput : public ScriptedDesktop {
 public:
  explicit QuitOnOutput(std::string file) : file_(std::move(file)) {}
  bool pumpMessages() override {
    ScriptedDesktop::pumpMessages();
    const std::string text = ReadFile(file_);
    return !text.empty() && text.back() == '\n';
  }

 private:
  std::string file_;
};

bool ProcessGone(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return true;
  const char state = stat[stat.rfind(')') + 2];
  return state == 'Z' || state == 'X';
}

// A quit request ends the command and its whole group, also when the command
// ignores SIGTERM and has to be killed.
TEST(CommandProcessor, QuitRequestEndsTheWholeProcessGroup) {
  Sandbox box;
  box.env.unset("COMSPEC");
  const std::string out = box.dir.str() + "/out";
  // The sleeps are commands that outlive the quit unless it ends them.
  for (const char* command :
       {"sleep 60 & echo $!; wait", "trap '' TERM; sleep 60 & echo $!; wait"}) {
    QuitOnOutput desktop(out);
    const CommandRun run = RunCommandProcessor(ShellCommand::FromUser(command), out, desktop);
    EXPECT_TRUE(run.quitRequested) << command;
    EXPECT_EQ(run.exitCode, -1) << command;
    const pid_t child = std::stoi(ReadFile(out));
    // The orphaned child is reaped by init; give that a moment without timing it.
    EXPECT_TRUE(test::WaitUntil([&] { return ProcessGone(child); })) << command;
  }
}

// A command that runs past a second shows the busy state; its Cancel ends the
// command's whole group, a child that ignores SIGTERM included. A quick one
// shows nothing.
TEST(CommandProcessor, CancelOfTheBusyStateEndsTheWholeGroup) {
  Sandbox box;
  box.env.unset("COMSPEC");
  const std::string out = box.dir.str() + "/out";
  ScriptedDesktop quick;
  RunCommandProcessor(ShellCommand::FromUser("true"), out, quick);
  EXPECT_TRUE(quick.busyNotices.empty());

  ScriptedDesktop desktop;
  desktop.cancelBusy = true;
  // Two sleeps that outlive the Cancel unless it ends the group.
  const ShellCommand command =
      ShellCommand::FromUser("echo $$; (trap '' TERM; sleep 1000) & sleep 1000");
  const CommandRun run = RunCommandProcessor(command, out, desktop);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.quitRequested);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(desktop.busyNotices, std::vector<std::string>{command.text()});
  EXPECT_TRUE(test::GroupGone(std::stoi(ReadFile(out))));
}

// Ending QX by a signal ends the group of the command it was waiting for.
TEST(CommandProcessor, EndingQxEndsTheRunningCommand) {
  Sandbox box;
  box.env.unset("COMSPEC");
  const std::string out = box.dir.str() + "/out";
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    fs::remove(out);
    const pid_t qx = test::StartChild([&] {
      InstallExitHandlers();
      ScriptedDesktop desktop;
      // A command that runs until the end of QX ends it.
      RunCommandProcessor(ShellCommand::FromUser("echo $$; sleep 1000"), out, desktop);
    });
    ASSERT_TRUE(test::WaitUntil([&] { return !ReadFile(out).empty(); }));
    kill(qx, sig);
    test::WaitChild(qx);  // by the signal, or by its wait ending first
    EXPECT_TRUE(test::GroupGone(std::stoi(ReadFile(out)))) << sig;
  }
}

}  // namespace
}  // namespace qx
